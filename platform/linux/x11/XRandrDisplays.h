#pragma once

#include "platform/Displays.h"
#include "platform/Subscription.h"
#include "platform/linux/x11/ScreenLayout.h"

#include <optional>
#include <vector>

namespace kavo {

struct X11Connections;

// The monitors of the X screen from XRandR, in desktop space, with the
// part of each that panels and docks leave free for windows: each monitor
// less the struts of the dock windows the window manager lists that reach
// into it. _NET_WORKAREA cannot tell this, being one rectangle for the
// whole desktop (a panel at the bottom of one monitor takes the bottom off
// all of them there); it is the fallback without an EWMH window manager.
//
// screens() reads the monitors and the work area afresh on each call: it is
// asked rarely (placing a window), panels come and go without RandR
// noticing, and monitors set with `xrandr --setmonitor` change without any
// RandR event. The conversion of pointer positions, which the pointer
// adapter needs for every batch of events, uses the monitors as last read;
// those are read again after the event connection hears RandR report a
// changed screen, CRTC or output (a monitor plugged in or rearranged), and
// on every screens() call.
class XRandrDisplays final : public Displays {
public:
    explicit XRandrDisplays(X11Connections& connections);
    XRandrDisplays(const XRandrDisplays&) = delete;
    XRandrDisplays& operator=(const XRandrDisplays&) = delete;

    std::vector<Screen> screens() const override;
    Point pointerLocation() const override;

    // The monitors as last read, for converting root coordinates.
    const ScreenLayout& layout() const;

private:
    std::vector<ScreenLayout::Monitor> readMonitors() const;
    std::optional<Rect> readWorkArea() const;
    // What the docks' struts leave of each monitor, in root coordinates;
    // none without an EWMH window manager.
    std::optional<std::vector<Rect>> readStrutFrames(const std::vector<Rect>& monitors) const;

    X11Connections& connections_;
    Subscription changes_;
    mutable bool stale_ = true;
    mutable std::vector<ScreenLayout::Monitor> monitors_;
    mutable ScreenLayout layout_;
};

} // namespace kavo
