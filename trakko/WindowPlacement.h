#pragma once

#include "platform/Lifetime.h"
#include "platform/Rect.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <optional>
#include <vector>

namespace kavo {

class Displays;
class MainQueue;
class WindowControl;

// Brings an app's window to the display the user is looking at: the one
// under the pointer. Main thread only.
//
// A move is a short series of attempts on the main queue, 0.1 s apart, for
// at most 1.5 s: a freshly opened app may not have mapped its window yet,
// and a minimised one may still be coming back. Each attempt picks the
// app's focused window, else its top-most standard window or dialog, and
// either waits (no window yet, minimised) or ends the move: a full-screen
// window, a panel or other kind of window, one that cannot be measured or
// moved, or one already on the target are left where they are; any other
// is centred on the target, shrunk to it first when larger.
//
// Destroying it drops the attempts still due.
class WindowPlacement {
public:
    WindowPlacement(Displays& displays, WindowControl& windows, MainQueue& queue);
    ~WindowPlacement();
    WindowPlacement(const WindowPlacement&) = delete;
    WindowPlacement& operator=(const WindowPlacement&) = delete;

    // The visible frame of the display under the pointer, in window space;
    // none with fewer than two displays or when the pointer is on none.
    std::optional<Rect> pointerScreen() const;
    // Starts moving the app's window into `target`; returns at once,
    // reports nothing. Attempts every 0.1 s until 1.5 s.
    void move(const RunningApp& app, const Rect& target);

private:
    static constexpr double attemptInterval = 0.1;
    static constexpr double attemptLimit = 1.5;

    // One look at the app's windows; true when the move should try again.
    bool attempt(const RunningApp& app, const Rect& target);
    void run(RunningApp app, Rect target, double deadline);

    Displays& displays_;
    WindowControl& windows_;
    MainQueue& queue_;
    std::vector<Timer> pending_;
    Lifetime lifetime_;
};

} // namespace kavo
