#include "service/VoiceStore.h"

#include "service/Keychain.h"
#include "service/OpenAIClient.h"
#include "service/PlatformWording.h"
#include "service/Pricing.h"
#include "service/UnicodeText.h"
#include "service/UsageTotals.h"
#include "service/VoiceError.h"

#include <algorithm>
#include <exception>

namespace kavo {

namespace {

constexpr std::string_view noKeyStatus = "Tilføj din OpenAI API-nøgle";
constexpr std::string_view keyUntestedStatus = "Nøgle gemt i Nøglering · endnu ikke testet";
constexpr std::string_view keySavedStatus = PlatformWording::keySaved;
constexpr std::string_view keyRemovedStatus = "API-nøglen er fjernet";
constexpr std::string_view invalidKeyError =
    "Indtast en gyldig OpenAI API-nøgle, der starter med sk-.";

// A key as the user typed or pasted it is accepted when it looks like an
// OpenAI key: "sk-", at least 21 characters, no white space anywhere. Nor
// anything invisible (a pasted zero-width space, NUL, ESC): such a key would
// fail every call without the user being able to see why.
bool isWellFormedKey(std::string_view key) {
    return key.starts_with("sk-") && UnicodeText::isValidUtf8(key) &&
           UnicodeText::characterCount(key) >= 21 && !UnicodeText::containsWhiteSpace(key) &&
           !UnicodeText::containsControlOrFormat(key);
}

std::string firstNonEmptyText(const std::vector<Dictation>& history) {
    for (const auto& record : history)
        if (!record.text.empty()) return record.text;
    return {};
}

} // namespace

VoiceStore::VoiceStore(MainQueue& queue, LocalFiles files, const Keychain& keychain,
                       const OpenAIClient& client, Clock clock)
    : queue_(queue)
    , files_(std::move(files))
    , keychain_(keychain)
    , client_(client)
    , clock_(std::move(clock))
    , apiStatus_(noKeyStatus) {
    load();
}

VoiceStore::~VoiceStore() {
    // A change typed just before the end is not lost.
    if (settingsUnwritten_) persistSettings();
    lifetime_.reset();
}

// The file steps run as one unit: the first that throws ends it, and
// whatever was read before stays. The keyring is asked apart from them: a
// keyring that fails or does not answer says nothing about the files, and
// marking them unhealthy would stop every write of history and usage for
// the whole session.
void VoiceStore::load() {
    loading_ = true;
    storageHealthy_ = true;
    try {
        files_.prepare();
        files_.removeLeftoverTemporaries({preferencesFile, historyFile, usageFile});
        setSettings(files_.read<VoiceSettings>(std::string(preferencesFile), VoiceSettings{}));
        history_ = files_.read<std::vector<Dictation>>(std::string(historyFile), {});
        usage_ = files_.read<std::vector<UsageEntry>>(std::string(usageFile), {});
        lastText_ = firstNonEmptyText(history_);
    } catch (...) {
        storageHealthy_ = false;
        error_ = "Lokale data kunne ikke indlæses: " + describeError(std::current_exception()) +
                 ". Originalfilerne bevares.";
    }
    try {
        hasKey_ = keychain_.containsKey();
        if (hasKey_) apiStatus_ = keyUntestedStatus;
    } catch (const VoiceError& e) {
        hasKey_ = false;
        apiStatus_ = e.detail().empty() ? e.message() : e.message() + " " + e.detail();
    } catch (const std::exception& e) {
        hasKey_ = false;
        apiStatus_ = e.what();
    }
    loading_ = false;
}

void VoiceStore::changed() {
    if (onChange) onChange();
}

void VoiceStore::setSettings(VoiceSettings settings, Write write) {
    settings_ = std::move(settings);
    if (write == Write::soon && !loading_) {
        settingsUnwritten_ = true;
        if (!pendingWrite_.isActive())
            pendingWrite_ =
                queue_.after(coalescingDelay, lifetime_.guard([this] { flushSettings(); }));
    } else {
        pendingWrite_.cancel();
        settingsUnwritten_ = false;
        // While loading this writes nothing, so a migrated model name
        // reaches the file only with the next real change.
        persistSettings();
    }
    changed();
}

void VoiceStore::flushSettings() {
    pendingWrite_.cancel();
    if (!settingsUnwritten_) return;
    settingsUnwritten_ = false;
    const auto errorBefore = error_;
    persistSettings();
    // A failed write is news even though the settings did not change.
    if (error_ != errorBefore) changed();
}

void VoiceStore::persistSettings() {
    if (loading_ || !storageHealthy_) return;
    try {
        files_.write(settings_, std::string(preferencesFile));
    } catch (const std::exception& e) {
        error_ = std::string("Indstillinger kunne ikke gemmes: ") + e.what();
    }
}

void VoiceStore::persistHistory() {
    if (!storageHealthy_) return;
    try {
        files_.write(history_, std::string(historyFile));
    } catch (const std::exception& e) {
        error_ = std::string("Historikken kunne ikke gemmes: ") + e.what();
    }
}

void VoiceStore::setLastText(std::string text) {
    lastText_ = std::move(text);
    changed();
}

void VoiceStore::setApiStatus(std::string status) {
    apiStatus_ = std::move(status);
    changed();
}

void VoiceStore::setError(std::optional<std::string> error) {
    error_ = std::move(error);
    changed();
}

void VoiceStore::storeDictation(const Dictation& item) {
    auto same = std::find_if(history_.begin(), history_.end(),
                             [&](const Dictation& record) { return record.id == item.id; });
    if (same != history_.end())
        *same = item;
    else
        history_.insert(history_.begin(), item);
    persistHistory();
    changed();
}

void VoiceStore::recordUsage(const std::string& model, double duration,
                             const std::optional<TokenUsage>& tokens, const std::string& kind) {
    PriceQuote quote = Pricing::quote(model, duration, tokens);
    UsageEntry entry;
    entry.id = Uuid::random();
    entry.date = clock_();
    entry.model = model;
    entry.duration = duration;
    entry.tokens = tokens;
    entry.estimatedUSD = quote.usd;
    entry.costBasis = std::move(quote.basis);
    entry.kind = kind;
    usage_.insert(usage_.begin(), std::move(entry));
    if (storageHealthy_) {
        try {
            files_.write(usage_, std::string(usageFile));
        } catch (const std::exception& e) {
            error_ = std::string("Forbruget kunne ikke gemmes: ") + e.what();
        }
    }
    changed();
}

bool VoiceStore::removeRecord(const Dictation& item) {
    // While storage is unhealthy the history file on disk still names this
    // record's audio; deleting the file would leave the record without its
    // audio once the user repairs the files.
    if (item.audioFile && storageHealthy_) {
        try {
            files_.removeAudio(*item.audioFile);
        } catch (const std::exception& e) {
            error_ = std::string("Kunne ikke slette lydfilen: ") + e.what();
            return false;
        }
    }
    // `item` may be a record of history_ itself, which the erase moves other
    // records over; compare with a copy of its id.
    const Uuid id = item.id;
    std::erase_if(history_, [&](const Dictation& record) { return record.id == id; });
    const bool stillThere =
        std::any_of(history_.begin(), history_.end(),
                    [&](const Dictation& record) { return record.text == lastText_; });
    if (!stillThere) lastText_ = firstNonEmptyText(history_);
    return true;
}

void VoiceStore::deleteDictation(const Dictation& item) {
    if (isBusy && isBusy()) return;
    if (willDelete) willDelete(item);
    if (removeRecord(item)) persistHistory();
    changed();
}

// The same as deleting each record in turn (newest first), with one write
// of the history at the end instead of one per record.
void VoiceStore::clearHistory() {
    if (history_.empty()) return;
    if (isBusy && isBusy()) return;
    const std::vector<Dictation> snapshot = history_;
    bool removedAny = false;
    for (const auto& item : snapshot) {
        if (willDelete) willDelete(item);
        removedAny = removeRecord(item) || removedAny;
    }
    if (removedAny) persistHistory();
    changed();
}

void VoiceStore::saveKey(std::string_view raw) {
    const std::string key = UnicodeText::trimmed(raw);
    if (!isWellFormedKey(key)) {
        setError(std::string(invalidKeyError));
        return;
    }
    try {
        keychain_.save(key);
    } catch (const std::exception& e) {
        setError(e.what());
        return;
    }
    keyGeneration_ = Uuid::random();
    hasKey_ = true;
    error_.reset();
    apiStatus_ = keySavedStatus;
    changed();
}

void VoiceStore::deleteKey() {
    try {
        keychain_.deleteKey();
    } catch (const std::exception& e) {
        setError(e.what());
        return;
    }
    keyGeneration_ = Uuid::random();
    hasKey_ = false;
    apiStatus_ = keyRemovedStatus;
    changed();
}

void VoiceStore::testAPI() {
    if (isTestingAPI_) return;
    isTestingAPI_ = true;
    changed();

    const Uuid generation = keyGeneration_;
    const std::string model = settings_.model;

    auto finish = [this, generation](const std::exception_ptr& failure) {
        if (failure && keyGeneration_ == generation) apiStatus_ = describeError(failure);
        isTestingAPI_ = false;
        changed();
    };

    keychain_.loadAsync(lifetime_.guard([this, generation, model,
                                         finish](Result<std::optional<std::string>> key) {
        if (!key) return finish(key.error());
        if (!key.value()) return finish(std::make_exception_ptr(VoiceError::noKeyForTest()));
        const double started = queue_.uptime();
        client_.validate(
            *key.value(), model,
            lifetime_.guard([this, generation, model, started, finish](Result<void> outcome) {
                if (!outcome) return finish(outcome.error());
                if (keyGeneration_ == generation && settings_.model == model) {
                    const auto ms = static_cast<long long>((queue_.uptime() - started) * 1000.0);
                    apiStatus_ = "Forbundet · " + std::to_string(ms) + " ms · model tilgængelig";
                }
                finish(nullptr);
            }));
    }));
}

std::vector<UsageEntry> VoiceStore::monthUsage() const {
    return UsageTotals::monthUsage(usage_, clock_());
}

std::vector<UsageEntry> VoiceStore::todayUsage() const {
    return UsageTotals::todayUsage(usage_, clock_());
}

std::int64_t VoiceStore::knownTokens() const {
    return UsageTotals::knownTokens(monthUsage());
}

std::int64_t VoiceStore::missingTokenReports() const {
    return UsageTotals::missingTokenReports(monthUsage());
}

std::int64_t VoiceStore::totalWords() const {
    return UsageTotals::totalWords(history_);
}

double VoiceStore::monthUSD() const {
    return UsageTotals::totalUSD(monthUsage());
}

std::vector<CostChart::Day> VoiceStore::costChart() const {
    return CostChart::data(usage_, clock_());
}

} // namespace kavo
