#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavo {

class AppStore;
class Clipboard;

// The Smart tekst page without its widgets: the choice between the direct
// and the smart text, the system prompt with its counter, and the test of
// the prompt on a sample. Read from the session on each call. Main thread
// only.
//
// The prompt is edited in memory at once; the file follows within half a
// second of the last keystroke, and at once when the editor loses the
// focus, so typing never waits for a disk write per key.
class WritingModel {
public:
    static constexpr std::string_view directTitle = "Direkte tekst";
    static constexpr std::string_view directDetail =
        "Dine ord, som de blev transskriberet. Ingen ekstra omskrivning.";
    static constexpr std::string_view smartTitle = "Smart tekst";
    static constexpr std::string_view smartDetail =
        "Bedre formuleringer, færre fyldord og et naturligt flow.";
    static constexpr std::string_view activeBadge = "AKTIV";
    static constexpr std::string_view directActiveNote =
        "Direkte tekst er aktiv. Din prompt er gemt, men bruges først, når du vælger Smart tekst.";
    static constexpr std::string_view smartActiveNote =
        "Smart tekst er aktiv. Din prompt anvendes på nye indtalinger. Den direkte version bevares "
        "i historikken.";
    static constexpr std::string_view promptTitle = "Systemprompt";
    static constexpr std::string_view useDefault = "Brug standardprompt";
    static constexpr std::string_view sampleTitle = "Testtekst til systemprompt";
    static constexpr std::string_view testButton = "Test prompt";
    static constexpr std::string_view testing = "Tester …";
    static constexpr std::string_view copyResult = "Kopiér resultat";
    static constexpr std::string_view copied = "Kopieret";
    static constexpr std::string_view notCopied = "Udklipsholderen tog ikke imod teksten";
    static constexpr std::string_view keyNeeded = "Tilføj først en API-nøgle under API.";

    struct State {
        bool smart = false;
        // The explanation under the choice, for the active one.
        std::string activeNote;
        std::string prompt;
        // "1.805 / 16.000 tegn", and whether the rewrite would refuse it.
        std::string counter;
        bool overLimit = false;
        // "Brug standardprompt" has nothing to restore.
        bool isDefaultPrompt = false;
        bool hasKey = false;
        // A test (or a dictation) is under way.
        bool busy = false;
        std::optional<std::string> preview;
        std::optional<std::string> previewError;
    };

    WritingModel(AppStore& session, Clipboard& clipboard);
    WritingModel(const WritingModel&) = delete;
    WritingModel& operator=(const WritingModel&) = delete;

    State state() const;
    // Whether the test button takes this sample now.
    bool canTest(std::string_view sample) const;

    void choose(bool smart);
    // A keystroke in the editor: in memory now, in the file soon.
    void editPrompt(std::string prompt);
    // The editor lost the focus: a change still waiting reaches the file.
    void finishEditing();
    void useDefaultPrompt();
    void test(const std::string& sample);
    // The test's result to the clipboard as it stands (it is plain text
    // already); true when the clipboard took it.
    bool copyPreview();

private:
    AppStore& session_;
    Clipboard& clipboard_;
};

} // namespace kavo
