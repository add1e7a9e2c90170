#pragma once

#include "service/Dictation.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace kavo {

// Which history entries a search lists: those whose text or app name
// contains the search text, compared as the user's language reads it
// (letter case ignored, accents counted), in history order. An empty
// search lists every entry.
class HistoryFilter {
public:
    // Positions in `history`, in order. The user's locale.
    static std::vector<std::size_t> matching(const std::vector<Dictation>& history,
                                             std::string_view search);
    // The same with a named locale ("da").
    static std::vector<std::size_t> matching(const std::vector<Dictation>& history,
                                             std::string_view search, const char* locale);
};

} // namespace kavo
