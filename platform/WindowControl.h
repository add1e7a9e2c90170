#pragma once

#include "platform/Point.h"
#include "platform/Rect.h"
#include "platform/Size.h"
#include "platform/Workspace.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kavo {

// One top-level window of another application, as the window manager
// manages it. Frames are in window space: top-left origin at the primary
// display, y down, points; a frame includes the window manager's decoration.
struct WindowState {
    // What kind of window it is: an ordinary document or main window, a
    // dialog, or anything else (panels, toolbars, splash screens, menus).
    enum class Role { standard, dialog, other };

    std::uint64_t id = 0;
    Role role = Role::other;
    // Holds the keyboard focus of the desktop.
    bool focused = false;
    bool minimized = false;
    bool fullScreen = false;
    // Whether the window manager lets others move or resize it.
    bool movable = true;
    bool resizable = true;
    // None while the window cannot be measured (it went away mid-read).
    std::optional<Rect> frame;

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// Reads and moves the windows of other applications. Main thread only. The
// windows are other programs' and may go away between two calls; an id that
// no longer names a window is ignored.
class WindowControl {
public:
    virtual ~WindowControl() = default;

    // Whether windows of others can be moved at all (a window manager that
    // takes such requests runs).
    virtual bool isTrusted() const = 0;
    // The app's top-level windows: the focused one first when it is the
    // app's, then the others from top to bottom. Empty when the app has no
    // window (still starting, or gone).
    virtual std::vector<WindowState> windows(const RunningApp& app) const = 0;
    // Asks for the window's frame to start at `origin`, and to take `size`
    // when given. A request: the window manager and the app may adjust it
    // (size increments, constraints) or refuse it, and nothing is reported.
    virtual void setFrame(std::uint64_t id, Point origin, std::optional<Size> size) = 0;
};

} // namespace kavo
