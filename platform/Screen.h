#pragma once

#include "platform/Rect.h"

namespace kavo {

// One display, in desktop space: its whole frame, and the part that panels
// and docks leave free for windows.
struct Screen {
    Rect frame;
    Rect visibleFrame;

    // Whether the pointer is on this display. Desktop space counts y upwards
    // from the bottom edge of a pixel row, so the pointer on the top row sits
    // exactly on the frame's top edge and on the bottom row one point above
    // the bottom edge: the top edge belongs to the display, the bottom edge
    // to the one below.
    constexpr bool hasPointer(Point pointer) const {
        return pointer.x >= frame.minX() && pointer.x < frame.maxX() && pointer.y > frame.minY() &&
               pointer.y <= frame.maxY();
    }

    friend bool operator==(const Screen&, const Screen&) = default;
};

} // namespace kavo
