#pragma once

#include "platform/Lifetime.h"
#include "platform/Point.h"
#include "platform/Timer.h"
#include "trakko/GlowColor.h"

namespace kavo {

class Desktop;
class Displays;
class GlowView;
class MainQueue;

// A soft halo that follows the pointer while a gesture is drawn, and for a
// while when the settings preview it. It goes away by itself at a deadline
// that every pulse pushes out; while it is up it follows the pointer 60
// times a second, and nothing runs while it is down. Main thread only.
class CursorGlow {
public:
    static constexpr double pulseFor = 0.12;
    static constexpr double previewFor = 2.0;
    static constexpr double tickInterval = 1.0 / 60;
    // From the pointer to the window's bottom-left corner, desktop space:
    // that puts the halo's middle just right of and below the arrow's tip.
    static constexpr Point offset{27, 38};
    // FF7A1A.
    static constexpr GlowColor initialColor{1.0, 122.0 / 255, 26.0 / 255, 1.0};

    CursorGlow(GlowView& view, Displays& displays, Desktop& desktop, MainQueue& queue);
    CursorGlow(const CursorGlow&) = delete;
    CursorGlow& operator=(const CursorGlow&) = delete;

    // Recolours the halo at once.
    void setColor(const GlowColor& color);
    const GlowColor& color() const;

    // Shows the glow until 0.12 s from now; leaves a preview.
    void pulse();
    // Shows the glow until 2.0 s from now, as a preview.
    void preview();
    void hide();

    bool isPreviewing() const;
    bool isVisible() const;

private:
    void show();
    void tick();

    GlowView& view_;
    Displays& displays_;
    Desktop& desktop_;
    MainQueue& queue_;
    GlowColor color_ = initialColor;
    bool made_ = false;
    Timer timer_;
    double deadline_ = 0;
    bool previewing_ = false;
    Lifetime lifetime_;
};

} // namespace kavo
