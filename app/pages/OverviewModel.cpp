/*
 * Builds the overview page's state from the session on each call. A start card appears while the
 * API key or either permission is missing. The three figures (words, tokens, the month's cost) are
 * cached in figures_ between calls. The prompt card follows the smart-processing setting and the
 * session phase, and the latest text shows last. The button methods only forward to the session.
 */
#include "app/pages/OverviewModel.h"

#include "dictation/AppStore.h"
#include "service/DanishInteger.h"
#include "service/HoldKey.h"

#include <charconv>

namespace kavo {

namespace {

// "$0.0123": four decimals after a point whatever the user's locale (the
// Qt application sets the C library's locale from the environment, so
// printf would write a comma under da_DK).
std::string dollars(double amount) {
    // to_chars writes no terminating null, so the result is built from the start of the buffer up
    // to written.ptr.
    char digits[64];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, amount, std::chars_format::fixed, 4);
    return "$" + std::string(digits, written.ptr);
}

} // namespace

OverviewModel::OverviewModel(AppStore& session)
    : session_(session) {}

OverviewModel::State OverviewModel::state() const {
    const VoiceStore& store = session_.store();
    State state;

    const bool keyMissing = !store.hasKey();
    const bool micMissing = !session_.microphoneGranted();
    const bool axMissing = !session_.accessibilityGranted();
    if (keyMissing || micMissing || axMissing) {
        StartCard card;
        card.needsKey = keyMissing;
        if (keyMissing) {
            card.keyLine = std::string(addKey);
        } else {
            // The status of a key found at start-up already opens with
            // these words; they are not said twice.
            const std::string& status = store.apiStatus();
            // The prefix cut before " · " gives "Nøgle gemt i Nøglering". A status that already
            // starts with it is shown as it is; any other status gets the full prefix in front, so
            // an unprefixed status X becomes "Nøgle gemt i Nøglering · X".
            const std::string_view opening = keyStoredPrefix.substr(0, keyStoredPrefix.find(" · "));
            card.keyLine =
                status.starts_with(opening) ? status : std::string(keyStoredPrefix) + status;
        }
        if (micMissing) card.permissionLines.emplace_back(microphoneMissing);
        if (axMissing) card.permissionLines.emplace_back(accessibilityMissing);
        state.start = std::move(card);
    }

    countFigures(state);

    const bool smart = store.settings().smartProcessing;
    // Only the heading's first words depend on the setting; the line below follows the session
    // phase.
    state.promptHeading = smart ? "SMART TEKST · DIT NÆSTE VEVU" : "DIREKTE TEKST · DIT NÆSTE VEVU";
    switch (session_.phase()) {
    case AppStore::Phase::idle:
        state.promptLine = "Tryk. Tal. Tryk.";
        break;
    case AppStore::Phase::recording:
        state.promptLine = "Vi lytter.";
        break;
    case AppStore::Phase::processing:
        state.promptLine = "Dine ord er på vej.";
        break;
    }
    state.recording = session_.phase() == AppStore::Phase::recording;
    state.keyTitle = std::string(title(store.settings().holdKey));

    state.status = session_.status();
    state.lastText = store.lastText();
    state.canCopy = !state.lastText.empty();
    return state;
}

void OverviewModel::countFigures(State& state) const {
    const VoiceStore& store = session_.store();
    const auto& history = store.history();
    const auto& usage = store.usage();
    const auto newestDictation =
        history.empty() ? std::nullopt : std::optional<Uuid>(history.front().id);
    const auto newestEntry = usage.empty() ? std::nullopt : std::optional<Uuid>(usage.front().id);
    // Holds only once a count exists and the history and ledger have the same sizes and the same
    // newest ids as when it was made.
    const bool unchanged = figures_ && figures_->historySize == history.size() &&
                           figures_->usageSize == usage.size() &&
                           figures_->newestDictation == newestDictation &&
                           figures_->newestEntry == newestEntry;
    // The cache is kept only while recording. In idle or processing the figures are counted again
    // on every call, even when nothing changed, so a new day or a changed total can never leave
    // stale figures there.
    if (!(unchanged && session_.phase() == AppStore::Phase::recording)) {
        figures_ = Figures{history.size(),
                           usage.size(),
                           newestDictation,
                           newestEntry,
                           DanishInteger::format(store.totalWords()),
                           DanishInteger::format(store.knownTokens()),
                           dollars(store.monthUSD())};
    }
    // Every call copies the figures from the cache, whether they were just counted or kept.
    state.words = figures_->words;
    state.tokens = figures_->tokens;
    state.cost = figures_->cost;
}

void OverviewModel::openApiPage() {
    session_.setPage(Page::api);
}

void OverviewModel::openPreferences() {
    session_.setPage(Page::preferences);
}

void OverviewModel::openUsage() {
    session_.setPage(Page::usage);
}

bool OverviewModel::copyLastText() {
    return session_.copyLastText();
}

} // namespace kavo
