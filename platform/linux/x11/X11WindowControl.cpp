#include "platform/linux/x11/X11WindowControl.h"

#include "platform/linux/x11/WindowManagerCheck.h"
#include "platform/linux/x11/X11Batch.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11Properties.h"
#include "platform/linux/x11/X11Workspace.h"
#include "platform/linux/x11/XRandrDisplays.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <cmath>

namespace kavo {

namespace {

bool has(const std::optional<X11Batch::Items>& list, unsigned long value) {
    return list && value != 0 &&
           std::find(list->values.begin(), list->values.end(), value) != list->values.end();
}

// The four sides of the decoration, or none.
struct Extents {
    double left = 0, right = 0, top = 0, bottom = 0;
};

Extents extents(const std::optional<X11Batch::Items>& items) {
    if (!items || items->values.size() != 4) return {};
    const auto& v = items->values;
    return {static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]),
            static_cast<double>(v[3])};
}

} // namespace

X11WindowControl::X11WindowControl(X11Connections& connections, XRandrDisplays& displays,
                                   X11Workspace& workspace)
    : connections_(connections)
    , displays_(displays)
    , workspace_(workspace) {}

bool X11WindowControl::isTrusted() const {
    X11Properties properties(connections_.queries);
    return connections_.queries.isOpen() && ewmhWindowManagerRuns(properties);
}

std::vector<WindowState> X11WindowControl::windows(const RunningApp& app) const {
    X11Connection& queries = connections_.queries;
    if (!queries.isOpen()) return {};
    X11Properties properties(queries);
    const unsigned long root = properties.root();

    X11Batch first(queries);
    const auto stackingRead =
        first.property(root, properties.existingAtom("_NET_CLIENT_LIST_STACKING"), 1024);
    const auto mappingRead =
        first.property(root, properties.existingAtom("_NET_CLIENT_LIST"), 1024);
    const auto activeRead = first.property(root, properties.existingAtom("_NET_ACTIVE_WINDOW"), 1);
    auto clients = first.takeProperty(stackingRead);
    if (!clients || clients->values.empty()) clients = first.takeProperty(mappingRead);
    const auto active = first.takeProperty(activeRead);
    if (!clients || clients->values.empty()) return {};

    // Top-most first.
    std::vector<unsigned long> all(clients->values.rbegin(), clients->values.rend());
    std::vector<unsigned long> ids = workspace_.windowsAmong(app.bundleID, all);
    const unsigned long activeWindow =
        active && !active->values.empty() ? active->values.front() : 0;
    if (auto it = std::find(ids.begin(), ids.end(), activeWindow); it != ids.end())
        std::rotate(ids.begin(), it, it + 1);

    const unsigned long typeAtom = properties.existingAtom("_NET_WM_WINDOW_TYPE");
    const unsigned long transientAtom = properties.existingAtom("WM_TRANSIENT_FOR");
    const unsigned long stateAtom = properties.existingAtom("_NET_WM_STATE");
    const unsigned long extentsAtom = properties.existingAtom("_NET_FRAME_EXTENTS");
    const unsigned long actionsAtom = properties.existingAtom("_NET_WM_ALLOWED_ACTIONS");
    struct Reads {
        X11Batch::Ticket type, transient, state, extents, actions, geometry;
    };
    X11Batch second(queries);
    std::vector<Reads> reads;
    for (const unsigned long id : ids)
        reads.push_back({second.property(id, typeAtom, 16), second.property(id, transientAtom, 1),
                         second.property(id, stateAtom, 64), second.property(id, extentsAtom, 4),
                         second.property(id, actionsAtom, 64), second.geometry(id)});

    const unsigned long normal = properties.existingAtom("_NET_WM_WINDOW_TYPE_NORMAL");
    const unsigned long dialog = properties.existingAtom("_NET_WM_WINDOW_TYPE_DIALOG");
    const unsigned long hidden = properties.existingAtom("_NET_WM_STATE_HIDDEN");
    const unsigned long fullScreen = properties.existingAtom("_NET_WM_STATE_FULLSCREEN");
    const unsigned long move = properties.existingAtom("_NET_WM_ACTION_MOVE");
    const unsigned long resize = properties.existingAtom("_NET_WM_ACTION_RESIZE");
    const ScreenLayout& layout = displays_.layout();
    std::vector<WindowState> windows;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Reads& read = reads[i];
        const auto type = second.takeProperty(read.type);
        const auto transient = second.takeProperty(read.transient);
        const auto state = second.takeProperty(read.state);
        const auto frameExtents = second.takeProperty(read.extents);
        const auto actions = second.takeProperty(read.actions);
        const auto client = second.takeGeometry(read.geometry);

        WindowState window;
        window.id = ids[i];
        const bool isTransient =
            transient && !transient->values.empty() && transient->values.front() != None;
        const unsigned long kind = type && !type->values.empty() ? type->values.front() : 0;
        if (kind == dialog || ((kind == 0 || kind == normal) && isTransient))
            window.role = WindowState::Role::dialog;
        else if (kind == 0 || kind == normal)
            window.role = WindowState::Role::standard;
        else
            window.role = WindowState::Role::other;
        window.focused = ids[i] == activeWindow;
        window.minimized = has(state, hidden);
        window.fullScreen = has(state, fullScreen);
        window.movable = !actions || has(actions, move);
        window.resizable = !actions || has(actions, resize);
        if (client) {
            const Extents e = extents(frameExtents);
            const Point corner = layout.toWindow({client->minX() - e.left, client->minY() - e.top});
            window.frame = Rect{
                corner, {client->width() + e.left + e.right, client->height() + e.top + e.bottom}};
        }
        windows.push_back(window);
    }
    return windows;
}

void X11WindowControl::setFrame(std::uint64_t id, Point origin, std::optional<Size> size) {
    X11Connection& queries = connections_.queries;
    if (!queries.isOpen() || id == 0) return;
    Display* display = queries.display();
    X11Properties properties(queries);
    const auto window = static_cast<unsigned long>(id);

    // Gravity NorthWest: x and y place the frame's corner, width and height
    // are the client's. From a pager (source 2), so the window manager does
    // not second-guess it.
    const Point corner = displays_.layout().fromWindow(origin);
    long flags = NorthWestGravity | (1L << 8) | (1L << 9) | (2L << 12);
    long width = 0, height = 0;
    if (size) {
        X11Batch batch(queries);
        const Extents e = extents(batch.takeProperty(
            batch.property(window, properties.existingAtom("_NET_FRAME_EXTENTS"), 4)));
        width = std::lround(size->width - e.left - e.right);
        height = std::lround(size->height - e.top - e.bottom);
        if (width > 0 && height > 0) flags |= (1L << 10) | (1L << 11);
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = flags;
    event.xclient.data.l[1] = std::lround(corner.x);
    event.xclient.data.l[2] = std::lround(corner.y);
    event.xclient.data.l[3] = width;
    event.xclient.data.l[4] = height;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

} // namespace kavo
