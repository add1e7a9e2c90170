#pragma once

#include "platform/OwnWindows.h"
#include "platform/Rect.h"

#include <algorithm>
#include <vector>

namespace kavo {

// Our own windows as rectangles in desktop space, and their dialogs as
// flags the test sets.
class FakeOwnWindows final : public OwnWindows {
public:
    std::vector<Rect> frames;
    bool modal = false;
    bool sheet = false;
    bool recordingPanel = false;

    bool contains(Point location) const override {
        return std::any_of(frames.begin(), frames.end(),
                           [&](const Rect& frame) { return frame.contains(location); });
    }
    bool hasModalWindow() const override { return modal; }
    bool hasSheet() const override { return sheet; }
    bool recordingPanelVisible() const override { return recordingPanel; }
};

} // namespace kavo
