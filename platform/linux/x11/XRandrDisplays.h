#pragma once

#include "platform/Displays.h"
#include "platform/Subscription.h"
#include "platform/linux/x11/ScreenLayout.h"

#include <optional>
#include <vector>

namespace kavo {

struct X11Connections;

// The monitors of the X screen from XRandR, in desktop space, with the
// part of each that _NET_WORKAREA leaves free for windows.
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

    X11Connections& connections_;
    Subscription changes_;
    mutable bool stale_ = true;
    mutable std::vector<ScreenLayout::Monitor> monitors_;
    mutable ScreenLayout layout_;
};

} // namespace kavo
