/*
 * A capsule panel for tests that keeps the last rendered state, counts renders and raises, records
 * each origin it is placed at and tracks whether it is shown.
 */
#pragma once

#include "dictation/CapsulePanel.h"

#include <vector>

namespace kavo::testsupport {

// Records what the overlay asks of its window.
class RecordingPanel final : public CapsulePanel {
public:
    void render(const CapsuleState& state) override {
        last = state;
        ++renders;
    }
    void orderFront(Point origin) override {
        visible = true;
        placedAt.push_back(origin);
    }
    void raise() override { ++raises; }
    void orderOut() override { visible = false; }
    bool isVisible() const override { return visible; }

    CapsuleState last;
    int renders = 0;
    int raises = 0;
    bool visible = false;
    std::vector<Point> placedAt;
};

} // namespace kavo::testsupport
