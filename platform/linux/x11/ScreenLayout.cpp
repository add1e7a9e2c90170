#include "platform/linux/x11/ScreenLayout.h"

#include <algorithm>
#include <utility>

namespace kavo {

ScreenLayout::ScreenLayout(std::vector<Monitor> monitors, std::optional<Rect> workArea)
    : monitors_(std::move(monitors))
    , workArea_(workArea) {
    // A stable move keeps the rest in XRandR's order, which is the order
    // the user arranged them in the display settings.
    auto primary = std::find_if(monitors_.begin(), monitors_.end(),
                                [](const Monitor& monitor) { return monitor.primary; });
    if (primary != monitors_.end()) std::rotate(monitors_.begin(), primary, primary + 1);
    if (!monitors_.empty()) primary_ = monitors_.front().area;
}

ScreenLayout::ScreenLayout(std::vector<Monitor> monitors, std::vector<Rect> visibleFrames)
    : ScreenLayout(monitors) {
    if (visibleFrames.size() != monitors.size()) return;
    // The same move of the primary to the front as above.
    auto primary = std::find_if(monitors.begin(), monitors.end(),
                                [](const Monitor& monitor) { return monitor.primary; });
    if (primary != monitors.end()) {
        const auto index = primary - monitors.begin();
        std::rotate(visibleFrames.begin(), visibleFrames.begin() + index,
                    visibleFrames.begin() + index + 1);
    }
    visibleFrames_ = std::move(visibleFrames);
}

std::vector<Screen> ScreenLayout::screens() const {
    std::vector<Screen> screens;
    screens.reserve(monitors_.size());
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
        const Monitor& monitor = monitors_[i];
        Rect visible = visibleFrames_.empty() ? monitor.area : visibleFrames_[i];
        if (visibleFrames_.empty() && workArea_) {
            // A work area that misses the monitor entirely says nothing
            // usable about it (a window manager that only knows one
            // monitor); the whole monitor is then better than nothing.
            const Rect free = intersection(monitor.area, *workArea_);
            if (!free.isEmpty()) visible = free;
        }
        screens.push_back({toDesktop(monitor.area), toDesktop(visible)});
    }
    return screens;
}

Point ScreenLayout::toDesktop(Point root) const {
    return {root.x - primary_.minX(), primary_.maxY() - root.y};
}

Point ScreenLayout::toWindow(Point root) const {
    return {root.x - primary_.minX(), root.y - primary_.minY()};
}

Point ScreenLayout::fromWindow(Point window) const {
    return {window.x + primary_.minX(), window.y + primary_.minY()};
}

Rect ScreenLayout::toDesktop(const Rect& root) const {
    // The bottom edge in root coordinates becomes the origin's y.
    return {toDesktop(Point{root.minX(), root.maxY()}), root.size};
}

Rect ScreenLayout::intersection(const Rect& a, const Rect& b) {
    const double minX = std::max(a.minX(), b.minX());
    const double minY = std::max(a.minY(), b.minY());
    const double maxX = std::min(a.maxX(), b.maxX());
    const double maxY = std::min(a.maxY(), b.maxY());
    if (maxX <= minX || maxY <= minY) return {a.origin, {}};
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

} // namespace kavo
