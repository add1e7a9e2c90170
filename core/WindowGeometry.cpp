/*
 * Converts rectangles from desktop space to window space and decides where an app's window goes on
 * a target display. It also decides whether the window is already there.
 */
#include "core/WindowGeometry.h"

#include <algorithm>

namespace kavo::WindowGeometry {

Rect accessibilityFrame(const Rect& desktopFrame, double primaryTop) {
    // Flips y about the primary display's top edge. With primaryTop 1080, a frame at y 100 with
    // height 200 has maxY 300, so it lands at y 780.
    return {{desktopFrame.minX(), primaryTop - desktopFrame.maxY()}, desktopFrame.size};
}

Rect placement(const Rect& window, const Rect& target) {
    double width = std::min(window.width(), target.width());
    double height = std::min(window.height(), target.height());
    // A 2000×800 window on a 1440×900 target at the origin becomes 1440×800 at (0, 50).
    return {{target.midX() - width / 2, target.midY() - height / 2}, {width, height}};
}

bool alreadyOnTarget(const Rect& window, const Rect& target) {
    // A window whose centre is off the target never counts, however large the overlap.
    if (!target.contains({window.midX(), window.midY()})) return false;
    double overlapWidth = std::max(0.0, std::min(window.maxX(), target.maxX()) - std::max(window.minX(), target.minX()));
    double overlapHeight = std::max(0.0, std::min(window.maxY(), target.maxY()) - std::max(window.minY(), target.minY()));
    return overlapWidth >= 0.8 * std::min(window.width(), target.width()) &&
           overlapHeight >= 0.8 * std::min(window.height(), target.height());
}

} // namespace kavo::WindowGeometry
