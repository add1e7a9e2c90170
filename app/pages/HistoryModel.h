#pragma once

#include "app/pages/EmptyState.h"
#include "app/pages/HistoryRow.h"
#include "core/Uuid.h"
#include "platform/Lifetime.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

class AppStore;
class Clipboard;
class Dialogs;
struct Dictation;

// The history page without its widgets: the search, the entries it lists,
// what each shows and what its actions do. The rows are read from the
// session when asked, so only the visible ones cost anything. Main thread
// only.
class HistoryModel {
public:
    HistoryModel(AppStore& session, Dialogs& dialogs, Clipboard& clipboard);
    HistoryModel(const HistoryModel&) = delete;
    HistoryModel& operator=(const HistoryModel&) = delete;

    // Called when the question of clear() is answered, whatever the answer
    // (the button opens again).
    std::function<void()> onQuestionClosed;

    // Follows the session after a change. True when the listed entries
    // changed (others or another order) and the list must be laid out
    // again; a change inside a shown entry (playing, a retry's new text)
    // needs only a repaint.
    bool refresh();

    const std::string& search() const { return search_; }
    // True when the listed entries changed.
    bool setSearch(std::string search);

    std::size_t size() const { return shown_.size(); }
    HistoryRow row(std::size_t index) const;
    // Where the entry is listed now, if it is.
    std::optional<std::size_t> indexOf(const Uuid& id) const;
    // Shown when there are no rows: the first-use text while the history is
    // empty, "Ingen match" when a search found nothing.
    std::optional<EmptyState> emptyState() const;

    // --- the actions of a listed entry (an index out of range does nothing) ---
    void play(std::size_t index);
    // Puts the entry's text on the clipboard; false when there is no text
    // or the clipboard refused it.
    bool copy(std::size_t index);
    bool copyDirectText(std::size_t index);
    void retry(std::size_t index);
    void remove(std::size_t index);

    // "Slet historik": open while there is history and nothing is being
    // recorded or processed, and no question is waiting for an answer.
    bool canClear() const;
    bool confirmingClear() const { return confirmingClear_; }
    // Asks first; only the second button ("Slet") clears.
    void clear();

private:
    const Dictation* item(std::size_t index) const;
    bool copyText(std::string_view text);
    std::size_t fingerprint() const;
    bool refilter();

    AppStore& session_;
    Dialogs& dialogs_;
    Clipboard& clipboard_;
    std::string search_;
    std::vector<std::size_t> shown_;
    std::size_t fingerprint_ = 0;
    bool confirmingClear_ = false;
    Lifetime lifetime_;
};

} // namespace kavo
