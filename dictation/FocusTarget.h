#pragma once

#include "platform/FocusSnapshot.h"

#include <cstdint>

namespace kavo {

// The field the user was typing in when a recording started, and how much
// the user had done by then.
struct FocusTarget {
    FocusSnapshot focus;
    std::uint64_t inputRevision = 0;

    friend bool operator==(const FocusTarget&, const FocusTarget&) = default;
};

} // namespace kavo
