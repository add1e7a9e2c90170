#include "platform/linux/x11/StrutFrames.h"

#include <algorithm>

namespace kavo {

std::optional<Strut> Strut::fromCardinals(std::span<const std::uint32_t> values, double rootWidth,
                                          double rootHeight) {
    auto at = [&](std::size_t i) { return static_cast<double>(values[i]); };
    if (values.size() == 12)
        return Strut{at(0), at(1), at(2), at(3), at(4),  at(5),
                     at(6), at(7), at(8), at(9), at(10), at(11)};
    if (values.size() == 4)
        return Strut{at(0), at(1),          at(2), at(3),         0, rootHeight - 1,
                     0,     rootHeight - 1, 0,     rootWidth - 1, 0, rootWidth - 1};
    return std::nullopt;
}

namespace {

// Whether the pixels first..last (inclusive) meet the span [min, max).
bool meets(double first, double last, double min, double max) {
    return first <= last && last >= min && first < max;
}

} // namespace

std::vector<Rect> strutFrames(const std::vector<Rect>& monitors, const std::vector<Strut>& struts,
                              double rootWidth, double rootHeight) {
    std::vector<Rect> frames;
    frames.reserve(monitors.size());
    for (const Rect& monitor : monitors) {
        double minX = monitor.minX(), maxX = monitor.maxX();
        double minY = monitor.minY(), maxY = monitor.maxY();
        for (const Strut& strut : struts) {
            // Each kept band runs from its root edge inwards; it takes from
            // the monitor only where it reaches into it along the stretch it
            // covers.
            if (strut.left > monitor.minX() &&
                meets(strut.leftStartY, strut.leftEndY, monitor.minY(), monitor.maxY()))
                minX = std::max(minX, strut.left);
            if (rootWidth - strut.right < monitor.maxX() && strut.right > 0 &&
                meets(strut.rightStartY, strut.rightEndY, monitor.minY(), monitor.maxY()))
                maxX = std::min(maxX, rootWidth - strut.right);
            if (strut.top > monitor.minY() &&
                meets(strut.topStartX, strut.topEndX, monitor.minX(), monitor.maxX()))
                minY = std::max(minY, strut.top);
            if (rootHeight - strut.bottom < monitor.maxY() && strut.bottom > 0 &&
                meets(strut.bottomStartX, strut.bottomEndX, monitor.minX(), monitor.maxX()))
                maxY = std::min(maxY, rootHeight - strut.bottom);
        }
        if (maxX <= minX || maxY <= minY)
            frames.push_back(monitor);
        else
            frames.push_back({{minX, minY}, {maxX - minX, maxY - minY}});
    }
    return frames;
}

} // namespace kavo
