#pragma once

#include "platform/ModifierFlags.h"
#include "platform/Point.h"

namespace kavo {

// One pointer event from anywhere on the desktop.
struct PointerEvent {
    enum class Kind { moved, button, scroll };

    Kind kind = Kind::moved;
    // Where the pointer is, in desktop space.
    Point location;
    // The event's own clock, in seconds.
    double timestamp = 0;
    // The four modifier bits held with it.
    ModifierFlags flags = 0;
    // Whether any button is held (for a button event: after the press).
    bool buttonsDown = false;

    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

} // namespace kavo
