#pragma once

#include "core/Uuid.h"
#include "platform/Lifetime.h"
#include "platform/MainQueue.h"
#include "service/CostChart.h"
#include "service/Date.h"
#include "service/Dictation.h"
#include "service/LocalFiles.h"
#include "service/UsageEntry.h"
#include "service/VoiceSettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

class Keychain;
class OpenAIClient;

// The dictation side's stored state: settings, history, usage ledger, the
// last finished text and the API key's status, with the operations that
// change them and keep "preferences.json", "history.json" and "usage.json"
// in step. The dictation session owns it and publishes it.
//
// Main thread only. Every change is announced through onChange (once per
// operation). Work that leaves the main thread (keyring read, the API test)
// comes back through the MainQueue and is dropped if the store is gone, or,
// for key-dependent results, if the key was saved or deleted meanwhile.
//
// The constructor runs the start-up load. If reading the files fails,
// storageHealthy stays false for the rest of the process and nothing writes
// or deletes any of the user's files again: changes live in memory only and
// the broken files (and the audio they name) stay on disk for the user to
// repair. A keyring that fails at start-up only leaves hasKey false, with
// its error in apiStatus.
class VoiceStore {
public:
    using Clock = std::function<Date()>;

    static constexpr std::string_view preferencesFile = "preferences.json";
    static constexpr std::string_view historyFile = "history.json";
    static constexpr std::string_view usageFile = "usage.json";

    // `clock` dates new ledger entries and answers "today" and "this month";
    // main wiring passes Date::now.
    VoiceStore(MainQueue& queue, LocalFiles files, const Keychain& keychain,
               const OpenAIClient& client, Clock clock);
    ~VoiceStore();
    VoiceStore(const VoiceStore&) = delete;
    VoiceStore& operator=(const VoiceStore&) = delete;

    // Called after every change of the state below.
    std::function<void()> onChange;

    // Hooks for the session. isBusy: a recording or its processing is under
    // way (deletion then does nothing). willDelete: a record is about to be
    // deleted (stop its playback first).
    std::function<bool()> isBusy;
    std::function<void(const Dictation&)> willDelete;

    // --- state ---
    const VoiceSettings& settings() const { return settings_; }
    // Stores the settings and writes "preferences.json" when allowed.
    //
    // How a settings change reaches the file: at once (a switch, a
    // choice), or soon (a field being typed in), so one write with its
    // fsync carries many keystrokes. Either way the change is in memory
    // and published at once.
    enum class Write { now, soon };
    static constexpr double coalescingDelay = 0.5;
    void setSettings(VoiceSettings settings, Write write = Write::now);
    // Writes a change still waiting for its coalesced write: the editor
    // lost the focus, or the program quits. Does nothing when none waits.
    void flushSettings();

    const std::vector<Dictation>& history() const { return history_; }
    const std::vector<UsageEntry>& usage() const { return usage_; }
    const std::string& lastText() const { return lastText_; }
    void setLastText(std::string text);

    bool loading() const { return loading_; }
    bool storageHealthy() const { return storageHealthy_; }
    bool hasKey() const { return hasKey_; }
    const std::string& apiStatus() const { return apiStatus_; }
    void setApiStatus(std::string status);
    bool isTestingAPI() const { return isTestingAPI_; }
    const Uuid& keyGeneration() const { return keyGeneration_; }
    const std::optional<std::string>& error() const { return error_; }
    void setError(std::optional<std::string> error);

    const LocalFiles& files() const { return files_; }

    // --- history and usage ---
    // Replaces the record with the same id (a retry) or inserts it as the
    // newest, then writes the history.
    void storeDictation(const Dictation& item);
    // Prices the call, enters it as the newest ledger entry and writes the
    // ledger.
    void recordUsage(const std::string& model, double duration,
                     const std::optional<TokenUsage>& tokens, const std::string& kind);
    // Removes one record and its audio file (`delete` is a C++ keyword).
    void deleteDictation(const Dictation& item);
    // Deletes every record as deleteDictation would; the ledger stays.
    void clearHistory();

    // --- API key ---
    void saveKey(std::string_view raw);
    void deleteKey();
    // Checks the stored key against the service with the current model.
    void testAPI();

    // --- totals, recomputed on each call ---
    std::vector<UsageEntry> monthUsage() const;
    std::vector<UsageEntry> todayUsage() const;
    std::int64_t knownTokens() const;
    std::int64_t missingTokenReports() const;
    std::int64_t totalWords() const;
    // Sum of estimatedUSD over monthUsage.
    double monthUSD() const;
    std::vector<CostChart::Day> costChart() const;

private:
    void load();
    void persistSettings();
    void persistHistory();
    // Applies one record's deletion in memory (and on disk for its audio);
    // false when the record had to stay.
    bool removeRecord(const Dictation& item);
    void changed();

    MainQueue& queue_;
    LocalFiles files_;
    const Keychain& keychain_;
    const OpenAIClient& client_;
    Clock clock_;

    VoiceSettings settings_;
    std::vector<Dictation> history_;
    std::vector<UsageEntry> usage_;
    std::string lastText_;
    bool loading_ = true;
    bool storageHealthy_ = true;
    bool hasKey_ = false;
    std::string apiStatus_;
    bool isTestingAPI_ = false;
    Uuid keyGeneration_ = Uuid::random();
    std::optional<std::string> error_;

    Timer pendingWrite_;
    bool settingsUnwritten_ = false;
    Lifetime lifetime_;
};

} // namespace kavo
