/*
 * Turns a search text into the positions of the matching history entries, in history order. Both
 * overloads share one scan and differ only in the locale the TextSearch compares with.
 */
#include "app/pages/HistoryFilter.h"

#include "service/TextSearch.h"

#include <numeric>

namespace kavo {

namespace {

std::vector<std::size_t> select(const std::vector<Dictation>& history, const TextSearch& search) {
    std::vector<std::size_t> found;
    for (std::size_t index = 0; index < history.size(); ++index) {
        const Dictation& item = history[index];
        // An entry is listed once even when both its text and its app name match.
        if (search.foundIn(item.text) || search.foundIn(item.app)) found.push_back(index);
    }
    return found;
}

std::vector<std::size_t> everything(const std::vector<Dictation>& history) {
    std::vector<std::size_t> all(history.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    return all;
}

} // namespace

std::vector<std::size_t> HistoryFilter::matching(const std::vector<Dictation>& history,
                                                 std::string_view search) {
    // An empty search builds no TextSearch and lists everything: three entries give 0, 1, 2.
    if (search.empty()) return everything(history);
    return select(history, TextSearch(search));
}

std::vector<std::size_t> HistoryFilter::matching(const std::vector<Dictation>& history,
                                                 std::string_view search, const char* locale) {
    if (search.empty()) return everything(history);
    return select(history, TextSearch(search, locale));
}

} // namespace kavo
