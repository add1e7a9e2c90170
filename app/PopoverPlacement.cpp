#include "app/PopoverPlacement.h"

#include <algorithm>

namespace kavo::PopoverPlacement {

namespace {

const Area* screenAt(Point point, const std::vector<Area>& screens) {
    for (const Area& screen : screens)
        if (screen.geometry.contains(point)) return &screen;
    return nullptr;
}

// Lower bound wins when the length does not fit between the bounds.
double clampedStart(double start, double length, double lower, double upper) {
    return std::max(lower, std::min(start, upper - length));
}

} // namespace

Rect anchor(const Rect& icon, Point pointer, const std::vector<Area>& screens) {
    if (!icon.isEmpty() && screenAt({icon.midX(), icon.midY()}, screens)) return icon;
    return Rect{pointer, Size{1, 1}};
}

Rect frame(const Rect& icon, Point pointer, Size popover, const std::vector<Area>& screens) {
    const Rect at = anchor(icon, pointer, screens);
    Rect placed{Point{at.midX() - popover.width / 2, at.maxY() + gap}, popover};

    const Area* screen = screenAt({at.midX(), at.midY()}, screens);
    // A pointer outside every monitor has only happened between monitor
    // changes; the first monitor is as good a home as any then.
    if (!screen && !screens.empty()) screen = &screens.front();
    if (!screen) return placed;
    const Rect free = screen->available.isEmpty() ? screen->geometry : screen->available;

    if (placed.maxY() > free.maxY()) placed.origin.y = at.minY() - gap - popover.height;
    placed.origin.x = clampedStart(placed.origin.x, popover.width, free.minX(), free.maxX());
    placed.origin.y = clampedStart(placed.origin.y, popover.height, free.minY(), free.maxY());
    return placed;
}

} // namespace kavo::PopoverPlacement
