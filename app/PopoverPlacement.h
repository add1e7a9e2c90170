#pragma once

#include "platform/Point.h"
#include "platform/Rect.h"
#include "platform/Size.h"

#include <vector>

// Where the tray popover opens, in window space (top-left origin, y down,
// as the toolkit's global coordinates). The tray icon's geometry is read
// when it is clicked: some trays report none, and an icon that was just
// embedded can report a place on no screen; the pointer, which just
// clicked the icon, stands in for it then.
namespace kavo::PopoverPlacement {

// One monitor: all of it, and the part panels leave free for windows (the
// tray icon itself usually sits outside the latter, on a panel).
struct Area {
    Rect geometry;
    Rect available;

    friend bool operator==(const Area&, const Area&) = default;
};

// Space between the icon and the popover.
inline constexpr double gap = 4;

// The icon's geometry when it is not empty and its centre lies on a
// monitor, else a 1 x 1 rectangle at the pointer.
Rect anchor(const Rect& icon, Point pointer, const std::vector<Area>& screens);

// The popover's frame: below the anchor when it fits there on the anchor's
// monitor, else above it; centred on the anchor horizontally; then moved
// into the monitor's free part (its left and top edges winning when the
// popover is larger).
Rect frame(const Rect& icon, Point pointer, Size popover, const std::vector<Area>& screens);

} // namespace kavo::PopoverPlacement
