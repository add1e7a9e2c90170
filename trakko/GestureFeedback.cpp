/*
 * Shows one toast at a time. show compares title and visibility with the toast on screen, lays out
 * and shows a new one when they differ, and restarts the dismiss timer; hide cancels the timer,
 * takes the view down and forgets the current title and visibility. layout picks the screen under
 * the pointer, sizes the toast to its label within fixed limits and lifts it higher while the
 * recording panel is visible.
 */
#include "trakko/GestureFeedback.h"

#include "platform/Displays.h"
#include "platform/MainQueue.h"
#include "platform/OwnWindows.h"
#include "trakko/ToastView.h"

#include <algorithm>
#include <vector>

namespace kavo {

GestureFeedback::GestureFeedback(ToastView& view, Displays& displays, OwnWindows& own,
                                 MainQueue& queue)
    : view_(view)
    , displays_(displays)
    , own_(own)
    , queue_(queue) {}

void GestureFeedback::show(const std::string& title, const AppIcon& icon,
                           std::optional<FeedbackVisibility> visibility) {
    // Cancelled first so a toast that stays up is not taken down by its earlier deadline.
    dismiss_.cancel();
    if (!(showing_ && currentTitle_ == title && currentVisibility_ == visibility)) {
        // The icon is not compared, so a new icon with the same title and visibility keeps the old
        // toast and its icon on screen.
        if (showing_) view_.hide();
        showing_ = false;
        const std::optional<ToastLayout> toast = layout(title, icon, visibility);
        // No screen wide enough: hide clears the remembered title and visibility, and the early
        // return leaves no dismiss timer running.
        if (!toast) {
            hide();
            return;
        }
        view_.show(*toast);
        showing_ = true;
        currentTitle_ = title;
        currentVisibility_ = visibility;
    }
    // Reached for a new and a kept toast alike, so each show gives a full 3 s from now.
    dismiss_ = queue_.after(showFor, lifetime_.guard([this] { hide(); }));
}

void GestureFeedback::hide() {
    dismiss_.cancel();
    dismiss_ = {};
    if (showing_) view_.hide();
    showing_ = false;
    currentTitle_.clear();
    currentVisibility_.reset();
}

bool GestureFeedback::isShowing() const {
    return showing_;
}

std::string GestureFeedback::eyeDescription(FeedbackVisibility visibility, const std::string& title,
                                            AppLanguage language) {
    const bool english = language == AppLanguage::english;
    switch (visibility) {
    case FeedbackVisibility::shown:
        return (english ? "Showing " : "Viser ") + title;
    case FeedbackVisibility::hidden:
        return (english ? "Hiding " : "Skjuler ") + title;
    }
    // Only a value outside the enum gets here; it falls back to the bare title.
    return title;
}

std::optional<ToastLayout>
GestureFeedback::layout(const std::string& title, const AppIcon& icon,
                        std::optional<FeedbackVisibility> visibility) const {
    const std::vector<Screen> screens = displays_.screens();
    if (screens.empty()) return std::nullopt;
    const Point pointer = displays_.pointerLocation();
    const auto under = std::find_if(screens.begin(), screens.end(),
                                    [&](const Screen& s) { return s.hasPointer(pointer); });
    // With no screen under the pointer, the first screen is used.
    const Rect visible = (under != screens.end() ? *under : screens.front()).visibleFrame;
    // Under 33 points the width cap (the screen less 32) leaves no toast to draw.
    if (visible.width() < ToastLayout::screenInset + 1) return std::nullopt;

    const double margin = visibility ? ToastLayout::marginWithEye : ToastLayout::marginWithoutEye;
    // Example: the label width plus the eye margin, raised to minimumWidth, then capped at
    // maximumWidth and at the screen width less screenInset.
    double width = std::max(view_.labelWidth(title) + margin, ToastLayout::minimumWidth);
    width = std::min(
        width, std::min(visible.width() - ToastLayout::screenInset, ToastLayout::maximumWidth));
    const double lift =
        own_.recordingPanelVisible() ? ToastLayout::liftAboveRecording : ToastLayout::lift;

    ToastLayout toast;
    // Centred horizontally on the visible frame and lifted above its bottom edge by lift.
    toast.frame = {{visible.midX() - width / 2, visible.minY() + lift},
                   {width, ToastLayout::height}};
    toast.title = title;
    toast.icon = icon;
    toast.visibility = visibility;
    if (visibility) {
        // With an eye the window title is the spoken description, e.g. Hiding Mail, so the window
        // is named as the eye reads.
        toast.eyeDescription = eyeDescription(*visibility, title, AppLanguage::current());
        toast.windowTitle = toast.eyeDescription;
    } else {
        toast.windowTitle = title;
    }
    return toast;
}

} // namespace kavo
