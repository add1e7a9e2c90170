#pragma once

#include "core/AppLanguage.h"
#include "platform/Point.h"
#include "trakko/GlowColor.h"

#include <string>

namespace kavo {

// The window that draws the halo around the pointer: a square of `size`
// points with the halo in its middle. It never takes the keyboard focus and
// lets the pointer's clicks through.
class GlowView {
public:
    static constexpr double size = 64;
    // The halo: a circle of this diameter, `haloInset` from every edge.
    static constexpr double haloSize = 40;
    static constexpr double haloInset = 12;

    virtual ~GlowView() = default;

    // What the window manager and screen readers call the window.
    static std::string windowTitle(AppLanguage language) {
        return language.pick("kavo flow markør-glow", "kavo flow cursor glow");
    }

    // Makes the window when there is none yet; false when it cannot be
    // made (no display). The window is kept for reuse after hide().
    virtual bool make() = 0;
    virtual void setColor(const GlowColor& color) = 0;
    // Places the window's bottom-left corner at `origin`, desktop space.
    virtual void moveTo(Point origin) = 0;
    // Puts the window in front; with `breathing` its halo slowly pulses.
    virtual void show(bool breathing) = 0;
    // Takes the window off screen and stops the pulsing.
    virtual void hide() = 0;
};

} // namespace kavo
