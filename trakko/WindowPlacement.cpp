#include "trakko/WindowPlacement.h"

#include "core/WindowGeometry.h"
#include "platform/Displays.h"
#include "platform/MainQueue.h"
#include "platform/WindowControl.h"

#include <algorithm>
#include <utility>

namespace kavo {

namespace {

bool isPlaceable(WindowState::Role role) {
    return role == WindowState::Role::standard || role == WindowState::Role::dialog;
}

} // namespace

WindowPlacement::WindowPlacement(Displays& displays, WindowControl& windows, MainQueue& queue)
    : displays_(displays)
    , windows_(windows)
    , queue_(queue) {}

WindowPlacement::~WindowPlacement() {
    lifetime_.reset();
    for (Timer& timer : pending_)
        timer.cancel();
}

std::optional<Rect> WindowPlacement::pointerScreen() const {
    const std::vector<Screen> screens = displays_.screens();
    if (screens.size() < 2) return std::nullopt;
    const Point pointer = displays_.pointerLocation();
    const double primaryTop = screens.front().frame.maxY();
    for (const Screen& screen : screens)
        if (screen.hasPointer(pointer))
            return WindowGeometry::accessibilityFrame(screen.visibleFrame, primaryTop);
    return std::nullopt;
}

void WindowPlacement::move(const RunningApp& app, const Rect& target) {
    if (!windows_.isTrusted()) return;
    const double deadline = queue_.uptime() + attemptLimit;
    queue_.post(lifetime_.guard([this, app, target, deadline] { run(app, target, deadline); }));
}

void WindowPlacement::run(RunningApp app, Rect target, double deadline) {
    if (queue_.uptime() >= deadline || !attempt(app, target)) return;
    std::erase_if(pending_, [](const Timer& timer) { return !timer.isActive(); });
    pending_.push_back(
        queue_.after(attemptInterval, lifetime_.guard([this, app = std::move(app), target,
                                                       deadline] { run(app, target, deadline); })));
}

bool WindowPlacement::attempt(const RunningApp& app, const Rect& target) {
    const std::vector<WindowState> windows = windows_.windows(app);
    // The window the user works in: the app's main window (the focused one
    // when it is an ordinary window, else its top-most ordinary window on
    // screen), else its focused window of whatever kind, else its top-most
    // ordinary window or dialog, minimised or not.
    const auto end = windows.end();
    const auto focused = !windows.empty() && windows.front().focused ? windows.begin() : end;
    auto window = focused != end && focused->role == WindowState::Role::standard
                      ? focused
                      : std::find_if(windows.begin(), end, [](const WindowState& w) {
                            return w.role == WindowState::Role::standard && !w.minimized;
                        });
    if (window == end) window = focused;
    if (window == end)
        window = std::find_if(windows.begin(), end,
                              [](const WindowState& w) { return isPlaceable(w.role); });
    // Still starting, or coming back from minimised: look again. A hidden
    // app is its minimised windows on this desktop, so it is waited for the
    // same way and never moved while minimised.
    if (window == end || window->minimized) return true;

    if (window->fullScreen || !isPlaceable(window->role)) return false;
    if (!window->frame || window->frame->isEmpty()) return false;
    const Rect& frame = *window->frame;
    if (WindowGeometry::alreadyOnTarget(frame, target) || !window->movable) return false;

    const Rect placed = WindowGeometry::placement(frame, target);
    std::optional<Size> size;
    if (placed.size != frame.size && window->resizable) size = placed.size;
    windows_.setFrame(window->id, placed.origin, size);
    return false;
}

} // namespace kavo
