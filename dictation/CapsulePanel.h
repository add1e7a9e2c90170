#pragma once

#include "dictation/CapsuleState.h"
#include "platform/Point.h"

#include <functional>

namespace kavo {

// The capsule window the overlay drives: a small floating panel that takes
// clicks but never the keyboard focus. Main thread only.
class CapsulePanel {
public:
    // The panel's size in points.
    static constexpr double width = 196;
    static constexpr double height = 58;

    virtual ~CapsulePanel() = default;

    virtual void render(const CapsuleState& state) = 0;
    // Shows the panel with its bottom-left corner at `origin` (desktop
    // space), in front of other windows, without activating it.
    virtual void orderFront(Point origin) = 0;
    // Brings a visible panel to the front where it is.
    virtual void raise() = 0;
    virtual void orderOut() = 0;
    virtual bool isVisible() const = 0;

    // The right button and the left button.
    std::function<void()> onPrimary;
    std::function<void()> onClose;
};

} // namespace kavo
