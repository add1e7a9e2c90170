#pragma once

#include "core/Uuid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

class AppStore;

// The Voice overview without its widgets: the start card while something
// is missing, the three figures, the prompt card, the latest text and what
// their buttons do. Read from the session on each call.
// Main thread only.
class OverviewModel {
public:
    static constexpr std::string_view startTitle = "Kom i gang";
    static constexpr std::string_view addKey = "Tilføj din API-nøgle";
    static constexpr std::string_view addKeyButton = "API og modeller";
    static constexpr std::string_view keyStoredPrefix = "Nøgle gemt i Nøglering · ";
    static constexpr std::string_view microphoneMissing = "Giv adgang til mikrofonen";
    static constexpr std::string_view accessibilityMissing =
        "Giv adgang til genveje og indsættelse";
    static constexpr std::string_view permissionsButton = "Indstillinger";

    static constexpr std::string_view wordsTitle = "Ord";
    static constexpr std::string_view wordsNote = "I din lokale historik";
    static constexpr std::string_view tokensTitle = "Tokens";
    static constexpr std::string_view tokensNote = "Denne måned · rapporteret";
    static constexpr std::string_view costTitle = "Est. omkostning";
    static constexpr std::string_view costNote = "Denne måned · USD · se forbrug";

    static constexpr std::string_view keyHint = "tryk eller hold";
    static constexpr std::string_view latestTitle = "Seneste udtag";
    static constexpr std::string_view latestEmpty =
        "Din seneste tekst vises her, når du har dikteret.";
    static constexpr std::string_view copyButton = "Kopiér";
    static constexpr std::string_view privacyNote =
        "Nøglen ligger i din Nøglering. Lyd sendes direkte til OpenAI, når du afslutter en "
        "optagelse.";
    static constexpr std::string_view microphoneActive = "Mikrofon aktiv";

    // The card that helps a new user on: shown while the key or a
    // permission is missing.
    struct StartCard {
        // "Tilføj din API-nøgle", or the key's status line.
        std::string keyLine;
        // With the button to the API page.
        bool needsKey = false;
        // One line per missing permission, with a button to the settings.
        std::vector<std::string> permissionLines;

        friend bool operator==(const StartCard&, const StartCard&) = default;
    };

    struct State {
        std::optional<StartCard> start;
        std::string words;
        std::string tokens;
        std::string cost;
        std::string promptHeading;
        std::string promptLine;
        bool recording = false;
        std::string keyTitle;
        // The session's status line, which also tells when a copy worked.
        std::string status;
        std::string lastText;
        bool canCopy = false;
    };

    explicit OverviewModel(AppStore& session);
    OverviewModel(const OverviewModel&) = delete;
    OverviewModel& operator=(const OverviewModel&) = delete;

    State state() const;

    // The start card's buttons.
    void openApiPage();
    void openPreferences();
    // The cost tile.
    void openUsage();
    // The latest text to the clipboard; true when it went there (and the
    // status line says so).
    bool copyLastText();

private:
    // The three figures, with what they were counted from.
    struct Figures {
        std::size_t historySize = 0;
        std::size_t usageSize = 0;
        std::optional<Uuid> newestDictation;
        std::optional<Uuid> newestEntry;
        std::string words;
        std::string tokens;
        std::string cost;
    };
    void countFigures(State& state) const;

    AppStore& session_;
    // Counting the figures goes through the whole history and ledger. While
    // a recording runs, the session announces ten changes a second, yet
    // neither the history nor the ledger can change (both are only written
    // once a dictation is processed, and deleting waits for an idle
    // session), so the last count stands as long as the newest records and
    // the sizes are the same.
    mutable std::optional<Figures> figures_;
};

} // namespace kavo
