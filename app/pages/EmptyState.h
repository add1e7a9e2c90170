#pragma once

#include <string>

namespace kavo {

// What a list shows instead of rows: a heading and a calmer line below it.
struct EmptyState {
    std::string title;
    std::string detail;

    friend bool operator==(const EmptyState&, const EmptyState&) = default;
};

} // namespace kavo
