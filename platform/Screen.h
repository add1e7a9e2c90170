#pragma once

#include "platform/Rect.h"

namespace kavo {

// One display, in desktop space: its whole frame, and the part that panels
// and docks leave free for windows.
struct Screen {
    Rect frame;
    Rect visibleFrame;

    friend bool operator==(const Screen&, const Screen&) = default;
};

} // namespace kavo
