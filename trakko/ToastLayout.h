#pragma once

#include "platform/AppIcon.h"
#include "platform/Rect.h"
#include "trakko/FeedbackVisibility.h"

#include <optional>
#include <string>

namespace kavo {

// Everything a toast view draws, decided by GestureFeedback.
struct ToastLayout {
    static constexpr double height = 48;
    static constexpr double iconSize = 24;
    static constexpr double spacing = 10;
    // Around the label: 16 on each side, the icon and its gap.
    static constexpr double marginWithoutEye = 66;
    // The eye and its gap on top of that.
    static constexpr double marginWithEye = 100;
    static constexpr double minimumWidth = 136;
    static constexpr double maximumWidth = 360;
    // Kept free between the toast and the sides of the screen, together.
    static constexpr double screenInset = 32;
    static constexpr double lift = 20;
    // Above the recording capsule when that is on screen.
    static constexpr double liftAboveRecording = 86;
    static constexpr double labelPointSize = 13;

    // Desktop space (bottom-left origin).
    Rect frame;
    std::string title;
    // Empty: the cursor arrow symbol.
    AppIcon icon;
    // With a value, an eye (shown) or a crossed-out eye (hidden) follows
    // the title.
    std::optional<FeedbackVisibility> visibility;
    // What the window manager and screen readers call the window.
    std::string windowTitle;
    // What a screen reader says for the eye; empty without one.
    std::string eyeDescription;

    friend bool operator==(const ToastLayout&, const ToastLayout&) = default;
};

} // namespace kavo
