#pragma once

#include "core/AppLanguage.h"
#include "platform/AppIcon.h"
#include "platform/Lifetime.h"
#include "platform/Timer.h"
#include "trakko/FeedbackVisibility.h"
#include "trakko/ToastLayout.h"

#include <optional>
#include <string>

namespace kavo {

class Displays;
class MainQueue;
class OwnWindows;
class ToastView;

// The toast that tells what a gesture just did: the app's icon, its name
// and, for apps brought up or hidden, an eye or a crossed-out eye. It sits
// near the bottom of the screen under the pointer and goes away 3 s after
// the last show. Main thread only.
class GestureFeedback {
public:
    static constexpr double showFor = 3.0;

    GestureFeedback(ToastView& view, Displays& displays, OwnWindows& own, MainQueue& queue);
    GestureFeedback(const GestureFeedback&) = delete;
    GestureFeedback& operator=(const GestureFeedback&) = delete;

    // The same title and visibility as the toast on screen leave it there
    // and only restart its 3 s; anything else replaces it (the icon is not
    // compared). Without a screen at least 33 points wide nothing is shown.
    void show(const std::string& title, const AppIcon& icon,
              std::optional<FeedbackVisibility> visibility);
    void hide();
    bool isShowing() const;

    // What a screen reader says for the eye: "Viser Mail" / "Showing Mail",
    // "Skjuler Mail" / "Hiding Mail".
    static std::string eyeDescription(FeedbackVisibility visibility, const std::string& title,
                                      AppLanguage language);

private:
    std::optional<ToastLayout> layout(const std::string& title, const AppIcon& icon,
                                      std::optional<FeedbackVisibility> visibility) const;

    ToastView& view_;
    Displays& displays_;
    OwnWindows& own_;
    MainQueue& queue_;
    bool showing_ = false;
    std::string currentTitle_;
    std::optional<FeedbackVisibility> currentVisibility_;
    Timer dismiss_;
    Lifetime lifetime_;
};

} // namespace kavo
