#pragma once

#include "platform/Rect.h"

namespace kavo {

// Rectangle arithmetic for moving an app's window to the display under the
// pointer. Frames are in window space (top-left origin, y down) unless said.
namespace WindowGeometry {

// A desktop-space rectangle (bottom-left origin) in window space, given the
// top edge of the primary display in desktop space.
Rect accessibilityFrame(const Rect& desktopFrame, double primaryTop);

// The window's new frame: no larger than the target, centred on it.
Rect placement(const Rect& window, const Rect& target);

// The window's centre is on the target and the two overlap by at least 80 %
// of the smaller width and of the smaller height.
bool alreadyOnTarget(const Rect& window, const Rect& target);

} // namespace WindowGeometry
} // namespace kavo
