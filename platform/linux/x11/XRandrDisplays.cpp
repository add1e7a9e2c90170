#include "platform/linux/x11/XRandrDisplays.h"

#include "platform/linux/x11/StrutFrames.h"
#include "platform/linux/x11/WindowManagerCheck.h"
#include "platform/linux/x11/X11Batch.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11Properties.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <memory>

namespace kavo {

namespace {

struct MonitorsDeleter {
    void operator()(XRRMonitorInfo* monitors) const { XRRFreeMonitors(monitors); }
};

} // namespace

XRandrDisplays::XRandrDisplays(X11Connections& connections)
    : connections_(connections) {
    X11Connection& events = connections_.events;
    if (!events.isOpen()) return;
    Display* display = events.display();
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return;
    XRRSelectInput(display, DefaultRootWindow(display),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    XFlush(display);
    changes_ = events.onEvent([this, eventBase](XEvent& event) {
        if (event.type == eventBase + RRScreenChangeNotify) {
            XRRUpdateConfiguration(&event);
            stale_ = true;
        } else if (event.type == eventBase + RRNotify) {
            stale_ = true;
        }
    });
}

const ScreenLayout& XRandrDisplays::layout() const {
    if (stale_ && connections_.queries.isOpen()) {
        stale_ = false;
        monitors_ = readMonitors();
        layout_ = ScreenLayout(monitors_);
    }
    return layout_;
}

std::vector<Screen> XRandrDisplays::screens() const {
    // Read afresh: monitors defined with `xrandr --setmonitor` change
    // without any RandR event, and whoever asks for the screens is about to
    // place something on them.
    stale_ = true;
    layout();
    std::vector<Rect> areas;
    for (const ScreenLayout::Monitor& monitor : monitors_)
        areas.push_back(monitor.area);
    if (auto frames = readStrutFrames(areas))
        return ScreenLayout(monitors_, std::move(*frames)).screens();
    return ScreenLayout(monitors_, readWorkArea()).screens();
}

Point XRandrDisplays::pointerLocation() const {
    X11Connection& queries = connections_.queries;
    if (!queries.isOpen()) return {};
    Display* display = queries.display();
    Window root = None, child = None;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX,
                  &windowY, &mask);
    return layout().toDesktop(Point{static_cast<double>(rootX), static_cast<double>(rootY)});
}

std::vector<ScreenLayout::Monitor> XRandrDisplays::readMonitors() const {
    Display* display = connections_.queries.display();
    std::vector<ScreenLayout::Monitor> monitors;
    int eventBase = 0, errorBase = 0, count = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        std::unique_ptr<XRRMonitorInfo, MonitorsDeleter> list(
            XRRGetMonitors(display, DefaultRootWindow(display), True, &count));
        for (int i = 0; list && i < count; ++i) {
            const XRRMonitorInfo& info = list.get()[i];
            monitors.push_back(
                {{{static_cast<double>(info.x), static_cast<double>(info.y)},
                  {static_cast<double>(info.width), static_cast<double>(info.height)}},
                 info.primary != 0});
        }
    }
    if (!monitors.empty()) return monitors;
    // Without RandR monitors the whole X screen is the one display.
    Window root = None;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border,
                     &depth))
        monitors.push_back(
            {{{0, 0}, {static_cast<double>(width), static_cast<double>(height)}}, true});
    return monitors;
}

std::optional<Rect> XRandrDisplays::readWorkArea() const {
    X11Properties properties(connections_.queries);
    const unsigned long root = properties.root();
    // _NET_WORKAREA holds x, y, width, height for each virtual desktop.
    long desktop = 0;
    if (auto current = properties.cardinal(root, "_NET_CURRENT_DESKTOP");
        current && *current < 1024)
        desktop = static_cast<long>(*current);
    auto area = properties.cardinals(root, "_NET_WORKAREA", desktop * 4, 4);
    if ((!area || area->size() != 4) && desktop != 0)
        area = properties.cardinals(root, "_NET_WORKAREA", 0, 4);
    if (!area || area->size() != 4) return std::nullopt;
    auto value = [&](int i) { return static_cast<double>((*area)[static_cast<std::size_t>(i)]); };
    return Rect{{value(0), value(1)}, {value(2), value(3)}};
}

std::optional<std::vector<Rect>>
XRandrDisplays::readStrutFrames(const std::vector<Rect>& monitors) const {
    X11Connection& queries = connections_.queries;
    X11Properties properties(queries);
    if (!ewmhWindowManagerRuns(properties)) return std::nullopt;
    const unsigned long root = properties.root();

    // Two batches: the managed windows and the root's size, then the type
    // and struts of every one of them.
    X11Batch first(queries);
    const auto clientList = first.property(root, properties.existingAtom("_NET_CLIENT_LIST"), 1024);
    const auto rootArea = first.geometry(root);
    const auto clients = first.takeProperty(clientList);
    const auto rootSize = first.takeGeometry(rootArea);
    if (!rootSize) return std::nullopt;
    if (!clients) return monitors;

    const unsigned long typeAtom = properties.existingAtom("_NET_WM_WINDOW_TYPE");
    const unsigned long partialAtom = properties.existingAtom("_NET_WM_STRUT_PARTIAL");
    const unsigned long strutAtom = properties.existingAtom("_NET_WM_STRUT");
    const unsigned long dock = properties.existingAtom("_NET_WM_WINDOW_TYPE_DOCK");
    struct Reads {
        X11Batch::Ticket type, partial, strut;
    };
    X11Batch second(queries);
    std::vector<Reads> reads;
    for (const std::uint32_t window : clients->values)
        reads.push_back({second.property(window, typeAtom, 16),
                         second.property(window, partialAtom, 12),
                         second.property(window, strutAtom, 4)});
    std::vector<Strut> struts;
    const double width = rootSize->width(), height = rootSize->height();
    for (const Reads& read : reads) {
        const auto type = second.takeProperty(read.type);
        const auto partial = second.takeProperty(read.partial);
        const auto whole = second.takeProperty(read.strut);
        if (!type || dock == 0 ||
            std::find(type->values.begin(), type->values.end(), dock) == type->values.end())
            continue;
        std::optional<Strut> strut;
        if (partial) strut = Strut::fromCardinals(partial->values, width, height);
        if (!strut && whole) strut = Strut::fromCardinals(whole->values, width, height);
        if (strut) struts.push_back(*strut);
    }
    return strutFrames(monitors, struts, width, height);
}

} // namespace kavo
