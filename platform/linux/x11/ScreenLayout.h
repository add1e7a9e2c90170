#pragma once

#include "platform/Point.h"
#include "platform/Rect.h"
#include "platform/Screen.h"

#include <optional>
#include <vector>

namespace kavo {

// The monitors of an X screen and the conversion from X root coordinates
// (top-left of the X screen, y down, pixels) to desktop space (bottom-left
// of the primary monitor, y up). Pure: the adapters read the monitors and
// the work area, this does the arithmetic.
class ScreenLayout {
public:
    // One monitor as XRandR lists it, in root coordinates.
    struct Monitor {
        Rect area;
        bool primary = false;
    };

    ScreenLayout() = default;
    // `workArea` is the root's _NET_WORKAREA for the current desktop, in
    // root coordinates; without one each monitor is free to its edges.
    explicit ScreenLayout(std::vector<Monitor> monitors, std::optional<Rect> workArea = {});
    // `visibleFrames` are the parts of the monitors, in their order and in
    // root coordinates, that panels leave free (known from the panels'
    // struts).
    ScreenLayout(std::vector<Monitor> monitors, std::vector<Rect> visibleFrames);

    // The primary monitor first (the one flagged primary, else the first
    // listed), then the others in XRandR's order.
    std::vector<Screen> screens() const;
    Point toDesktop(Point root) const;
    Rect toDesktop(const Rect& root) const;
    // Window space (top-left of the primary monitor, y down) and back.
    Point toWindow(Point root) const;
    Point fromWindow(Point window) const;

    // The overlap of two rectangles; empty (zero size at a's origin) when
    // they do not meet.
    static Rect intersection(const Rect& a, const Rect& b);

private:
    std::vector<Monitor> monitors_;
    std::optional<Rect> workArea_;
    // Beside monitors_; empty when the work area decides.
    std::vector<Rect> visibleFrames_;
    // Root coordinates of the primary monitor; the origin of desktop space.
    Rect primary_;
};

} // namespace kavo
