#pragma once

#include "platform/WindowControl.h"

#include <vector>

namespace kavo {

class X11Workspace;
class XRandrDisplays;
struct X11Connections;

// Other apps' windows on an EWMH desktop, read and moved on the query
// connection. An app's windows are the managed ones (_NET_CLIENT_LIST_STACKING)
// that X11Workspace resolves to its desktop id, top-most first, with the
// active window in front when it is one of them.
//
// Role: _NET_WM_WINDOW_TYPE NORMAL, or no type and not transient, is
// standard; DIALOG, or transient without another type, a dialog; any other
// type something else. Minimised is _NET_WM_STATE_HIDDEN, full screen
// _NET_WM_STATE_FULLSCREEN. The frame is the client's area on the root grown
// by the decoration _NET_FRAME_EXTENTS reports; moving and resizing are
// allowed unless _NET_WM_ALLOWED_ACTIONS leaves them out. A move is one
// _NET_MOVERESIZE_WINDOW to the window manager, which places the frame's
// corner and gives the client the frame's size less the decoration.
//
// The reads of one call go out in batches, so windows() costs two round
// trips whatever the number of windows (plus, once per window, the reads
// that tell which app it belongs to), setFrame() one when it resizes.
// Windows that vanish meanwhile just drop out. Main thread only.
class X11WindowControl final : public WindowControl {
public:
    X11WindowControl(X11Connections& connections, XRandrDisplays& displays,
                     X11Workspace& workspace);
    X11WindowControl(const X11WindowControl&) = delete;
    X11WindowControl& operator=(const X11WindowControl&) = delete;

    bool isTrusted() const override;
    std::vector<WindowState> windows(const RunningApp& app) const override;
    void setFrame(std::uint64_t id, Point origin, std::optional<Size> size) override;

private:
    X11Connections& connections_;
    XRandrDisplays& displays_;
    X11Workspace& workspace_;
};

} // namespace kavo
