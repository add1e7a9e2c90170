#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kavo::testsupport {

// The person at the keyboard in desktop tests: keys pressed through XTest
// on an X connection of their own, by exact keycode (xdotool presses Alt_L
// along with Alt_R). Include after gtest: Xlib's macros rewrite its names.
class XTestUser {
public:
    // Keycodes of the harness's keyboard (evdev, us layout).
    static constexpr unsigned altLeft = 64;
    static constexpr unsigned escape = 9;

    XTestUser()
        : display_(XOpenDisplay(nullptr)) {}
    ~XTestUser() {
        if (display_) XCloseDisplay(display_);
    }
    XTestUser(const XTestUser&) = delete;
    XTestUser& operator=(const XTestUser&) = delete;

    bool ready() const { return display_ != nullptr; }
    void press(unsigned keycode) { send(keycode, true); }
    void release(unsigned keycode) { send(keycode, false); }
    // The window that has the keyboard focus.
    unsigned long focusWindow() const {
        Window focus = 0;
        int revertTo = 0;
        XGetInputFocus(display_, &focus, &revertTo);
        return focus;
    }

private:
    void send(unsigned keycode, bool down) {
        XTestFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
        XFlush(display_);
    }

    Display* display_;
};

} // namespace kavo::testsupport
