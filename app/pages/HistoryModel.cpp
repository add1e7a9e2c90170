/*
 * Keeps the history page's list as positions into the session's history: shown_ holds the filtered
 * positions, and a fingerprint of the history decides when a session change needs a new filter.
 * Rows, indices and actions go through item(), which maps a listed index back to the stored entry.
 * Clearing waits for a dialog's answer, with confirmingClear_ blocking a second question
 * meanwhile.
 */
#include "app/pages/HistoryModel.h"

#include "app/pages/HistoryFilter.h"
#include "app/pages/HistoryRows.h"
#include "app/pages/HistoryTexts.h"
#include "dictation/AppStore.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "service/PlainText.h"

#include <functional>

namespace kavo {

namespace {

// Folds one hash into the running seed; the shifts of the seed make the result depend on the order
// the values come in.
void mix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

HistoryModel::HistoryModel(AppStore& session, Dialogs& dialogs, Clipboard& clipboard)
    : session_(session)
    , dialogs_(dialogs)
    , clipboard_(clipboard) {
    refilter();
    // Taken after the first filter, so a refresh() before any change of the history reports
    // nothing.
    fingerprint_ = fingerprint();
}

// What the listing depends on: each entry's identity and the two texts a
// search looks at. Cheap next to searching again, so a session change that
// leaves the history alone (the recording's ticks) costs little.
std::size_t HistoryModel::fingerprint() const {
    const auto& history = session_.store().history();
    // Starting from the count keeps histories of different lengths apart even before any entry is
    // mixed in.
    std::size_t seed = history.size();
    for (const Dictation& item : history) {
        mix(seed, std::hash<Uuid>{}(item.id));
        mix(seed, std::hash<std::string>{}(item.text));
        mix(seed, std::hash<std::string>{}(item.app));
    }
    return seed;
}

bool HistoryModel::refilter() {
    std::vector<std::size_t> shown = HistoryFilter::matching(session_.store().history(), search_);
    // The same positions as before mean no new layout, and the caller gets false.
    if (shown == shown_) return false;
    shown_ = std::move(shown);
    return true;
}

bool HistoryModel::refresh() {
    const std::size_t now = fingerprint();
    // An unchanged fingerprint means ids and both searched texts are as before, so the filter
    // cannot give another result and is not run.
    if (now == fingerprint_) return false;
    fingerprint_ = now;
    refilter();
    // The same positions may now hold other entries.
    return true;
}

bool HistoryModel::setSearch(std::string search) {
    if (search == search_) return false;
    search_ = std::move(search);
    return refilter();
}

const Dictation* HistoryModel::item(std::size_t index) const {
    const auto& history = session_.store().history();
    // Both checks are needed: the index may lie past the list, and a stored position may lie past
    // a history that shrank since the last refilter.
    if (index >= shown_.size() || shown_[index] >= history.size()) return nullptr;
    return &history[shown_[index]];
}

HistoryRow HistoryModel::row(std::size_t index) const {
    const Dictation* found = item(index);
    if (!found) return {};
    return HistoryRows::make(*found, {session_.store().files(), session_.playingID(),
                                      session_.phase() == AppStore::Phase::idle});
}

std::optional<std::size_t> HistoryModel::indexOf(const Uuid& id) const {
    const auto& history = session_.store().history();
    // Linear over the listed positions; an entry the search hides gives no value even though it is
    // in the history.
    for (std::size_t index = 0; index < shown_.size(); ++index)
        if (shown_[index] < history.size() && history[shown_[index]].id == id) return index;
    return std::nullopt;
}

std::optional<EmptyState> HistoryModel::emptyState() const {
    if (!shown_.empty()) return std::nullopt;
    // With no rows, an empty history means first use; otherwise the search hid everything.
    if (session_.store().history().empty())
        return EmptyState{std::string(HistoryTexts::firstUseTitle),
                          std::string(HistoryTexts::firstUseDetail)};
    return EmptyState{std::string(HistoryTexts::noMatchTitle),
                      std::string(HistoryTexts::noMatchDetail)};
}

void HistoryModel::play(std::size_t index) {
    // The session may change the history while it acts; it gets a copy.
    if (const Dictation* found = item(index)) session_.play(Dictation(*found));
}

bool HistoryModel::copyText(std::string_view text) {
    const std::string clean = PlainText::clean(text);
    // Text that cleans to nothing is refused without touching the clipboard.
    if (clean.empty()) return false;
    return clipboard_.setText(clean, false);
}

bool HistoryModel::copy(std::size_t index) {
    const Dictation* found = item(index);
    return found && copyText(found->text);
}

bool HistoryModel::copyDirectText(std::size_t index) {
    const Dictation* found = item(index);
    // Only an entry whose rewrite failed has a separate direct text to copy.
    return found && found->processingFailure && copyText(HistoryRows::directText(*found));
}

void HistoryModel::retry(std::size_t index) {
    if (const Dictation* found = item(index)) session_.retry(Dictation(*found));
}

void HistoryModel::remove(std::size_t index) {
    if (const Dictation* found = item(index)) session_.store().deleteDictation(Dictation(*found));
}

bool HistoryModel::canClear() const {
    // confirmingClear_ keeps a second question from opening while the first waits for an answer.
    return !confirmingClear_ && !session_.store().history().empty() &&
           session_.phase() == AppStore::Phase::idle;
}

void HistoryModel::clear() {
    if (!canClear()) return;
    // Set before asking, so canClear() stays false as long as the dialog is up.
    confirmingClear_ = true;
    dialogs_.ask(HistoryTexts::clearQuestion, HistoryTexts::clearDetail,
                 {std::string(HistoryTexts::cancel), std::string(HistoryTexts::confirmClear)},
                 lifetime_.guard([this](std::optional<std::size_t> chosen) {
                     // Reset on every answer, cancel included, so canClear() can be true again by
                     // the time onQuestionClosed runs.
                     confirmingClear_ = false;
                     // Index 1 is the confirm button; 0 or no value leaves the history as it is.
                     if (chosen == 1) session_.store().clearHistory();
                     if (onQuestionClosed) onQuestionClosed();
                 }));
}

} // namespace kavo
