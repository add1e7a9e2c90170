#pragma once

#include <cstdint>

namespace kavo {

// Counts the user's own input anywhere on the desktop: every click outside
// this program's windows and every key the user (not this program) presses.
// A paste goes ahead only when the count is still what it was when the
// target was captured, i.e. the user did nothing in between.
class InputRevisions {
public:
    std::uint64_t current() const { return value_; }
    void bump() { ++value_; }

private:
    std::uint64_t value_ = 0;
};

} // namespace kavo
