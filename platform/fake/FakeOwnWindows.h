#pragma once

#include "platform/OwnWindows.h"
#include "platform/Rect.h"

#include <algorithm>
#include <vector>

namespace kavo {

// Our own windows as rectangles in desktop space.
class FakeOwnWindows final : public OwnWindows {
public:
    std::vector<Rect> frames;

    bool contains(Point location) const override {
        return std::any_of(frames.begin(), frames.end(),
                           [&](const Rect& frame) { return frame.contains(location); });
    }
};

} // namespace kavo
