#pragma once

#include "core/Gesture.h"
#include "core/GestureAction.h"
#include "core/RepeatActionState.h"
#include "platform/AppIcon.h"
#include "platform/Lifetime.h"
#include "platform/ModifierFlags.h"
#include "platform/Rect.h"
#include "trakko/FeedbackVisibility.h"

#include <functional>
#include <optional>
#include <string>

namespace kavo {

class ApplicationOpener;
class InstalledApps;
class KeyShortcutSender;
class KeyState;
class Keyboard;
class MainQueue;
class OwnWindows;
class TrakkoStore;
class WindowPlacement;
class Workspace;
struct RunningApp;

// Between a recognised gesture and what it does: decides whether anything
// may run now, picks the rule or binding for the held modifiers and letter
// keys, and opens, raises or hides an app or presses a shortcut. A gesture
// repeated within three seconds of opening an app hides it again. Every
// outcome goes to `feedback`. Main thread only.
//
// One action runs at a time: gestures made meanwhile are dropped. The
// services behind it answer every request exactly once within a bounded time,
// so the router is never left busy.
class ActionRouter {
public:
    struct Services {
        TrakkoStore& store;
        ApplicationOpener& opener;
        KeyShortcutSender& sender;
        const Keyboard& keyboard;
        WindowPlacement& placement;
        Workspace& workspace;
        const InstalledApps& installed;
        const OwnWindows& ownWindows;
        const KeyState& keyState;
        MainQueue& queue;
        // Diagnostic lines, never shown to the user.
        std::function<void(const std::string&)> log;
    };

    // A title shows the toast; none takes it away.
    using Feedback =
        std::function<void(const std::optional<std::string>& title, const AppIcon& icon,
                           std::optional<FeedbackVisibility> visibility)>;

    explicit ActionRouter(Services services);
    ActionRouter(const ActionRouter&) = delete;
    ActionRouter& operator=(const ActionRouter&) = delete;

    // Called at the start of every action.
    std::function<void()> beforeAction;
    Feedback feedback;

    // A recognised gesture and the modifiers held when it completed.
    void handle(Gesture gesture, ModifierFlags flags);

    bool isBusy() const { return busy_; }
    const RepeatActionState& repeatState() const { return repeatState_; }

private:
    void run(const GestureAction& action, std::optional<Gesture> gesture);
    void pressShortcut(const GestureAction& action);
    void hideApp(const RunningApp& app);
    void openApp(const GestureAction& action, std::optional<Gesture> gesture,
                 const std::optional<RunningApp>& running, std::optional<Rect> screen);
    void show(const std::optional<std::string>& title, const AppIcon& icon = {},
              std::optional<FeedbackVisibility> visibility = std::nullopt) const;
    void log(const std::string& line) const;

    Services services_;
    RepeatActionState repeatState_;
    bool busy_ = false;
    std::optional<Rect> repeatScreen_;
    Lifetime lifetime_;
};

} // namespace kavo
