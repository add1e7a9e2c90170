#include "platform/linux/x11/X11Connection.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <cstdio>
#include <map>

namespace kavo {

namespace {

// The open connections, so the process-wide Xlib handlers can tell ours
// from the Displays of other code (Qt). Main thread only, like all Xlib use.
std::map<Display*, X11Connection*>& openConnections() {
    static std::map<Display*, X11Connection*> connections;
    return connections;
}

XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIOErrorHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    auto& connections = openConnections();
    if (auto it = connections.find(display); it != connections.end()) {
        it->second->noteError(error->error_code, error->request_code, error->minor_code);
        return 0;
    }
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

// Xlib's own handler ends the process when a connection breaks. For ours
// it returns, and Xlib goes on to the connection's exit handler below.
int onIOError(Display* display) {
    if (openConnections().contains(display)) return 0;
    return previousIOErrorHandler ? previousIOErrorHandler(display) : 0;
}

// Takes the place of Xlib's exit(); the Display is dead from here on.
void onIOErrorExit(Display*, void* connection) {
    static_cast<X11Connection*>(connection)->noteLost();
}

void installHandlersOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    previousErrorHandler = XSetErrorHandler(onXError);
    previousIOErrorHandler = XSetIOErrorHandler(onIOError);
}

int queryXInputOpcode(Display* display) {
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return -1;
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success) return -1;
    if (major < 2 || (major == 2 && minor < 2)) return -1;
    return opcode;
}

bool queryXTest(Display* display) {
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension(display, &event, &error, &major, &minor);
}

int queryXkbEventBase(Display* display) {
    int opcode = 0, event = 0, error = 0;
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) return -1;
    return event;
}

} // namespace

X11Connection::X11Connection(const char* name) {
    installHandlersOnce();
    display_ = XOpenDisplay(name);
    if (!display_) return;
    openConnections()[display_] = this;
    XSetIOErrorExitHandler(display_, onIOErrorExit, this);
    xiOpcode_ = queryXInputOpcode(display_);
    hasXTest_ = queryXTest(display_);
    xkbEventBase_ = queryXkbEventBase(display_);
}

X11Connection::~X11Connection() {
    if (!display_) return;
    // A lost Display still owns its memory; closing it writes nothing to the
    // dead socket that could fail again.
    XCloseDisplay(display_);
    openConnections().erase(display_);
}

bool X11Connection::isOpen() const {
    return display_ && !lost_;
}

int X11Connection::fd() const {
    return display_ ? ConnectionNumber(display_) : -1;
}

void X11Connection::selectRootXiEvents(std::initializer_list<int> xiTypes) {
    if (!isOpen() || !hasXInput()) return;
    rootXiMask_.resize(XIMaskLen(XI_LASTEVENT), 0);
    bool changed = false;
    for (int type : xiTypes) {
        if (rootXiUsers_[type]++ > 0) continue;
        XISetMask(rootXiMask_.data(), type);
        changed = true;
    }
    if (changed) applyRootXiMask();
}

void X11Connection::deselectRootXiEvents(std::initializer_list<int> xiTypes) {
    if (!isOpen() || !hasXInput() || rootXiMask_.empty()) return;
    bool changed = false;
    for (int type : xiTypes) {
        auto users = rootXiUsers_.find(type);
        if (users == rootXiUsers_.end() || --users->second > 0) continue;
        rootXiUsers_.erase(users);
        XIClearMask(rootXiMask_.data(), type);
        changed = true;
    }
    if (changed) applyRootXiMask();
}

void X11Connection::selectRootEvents(long mask) {
    if (!isOpen() || (rootEventMask_ | mask) == rootEventMask_) return;
    rootEventMask_ |= mask;
    XSelectInput(display_, DefaultRootWindow(display_), rootEventMask_);
    XFlush(display_);
}

void X11Connection::applyRootXiMask() {
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(rootXiMask_.size()), rootXiMask_.data()};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XFlush(display_);
}

Subscription X11Connection::onEvent(std::function<void(_XEvent&)> handler) {
    return handlers_.add(std::move(handler));
}

Subscription X11Connection::onDrained(std::function<void(std::size_t)> handler) {
    return drainedHandlers_.add(std::move(handler));
}

void X11Connection::dispatchPending() {
    readDelay_.reset();
    std::size_t delivered = 0;
    // XPending reads the socket every time it is called, and finds it empty
    // after the first read of a burst; the events that read brought wait in
    // Xlib's queue, so the socket is asked again only once that is empty.
    while (isOpen() && (QLength(display_) > 0 || XPending(display_) > 0)) {
        XEvent event;
        XNextEvent(display_, &event);
        const bool hasData = event.type == GenericEvent && XGetEventData(display_, &event.xcookie);
        handlers_.emit(event);
        if (hasData) XFreeEventData(display_, &event.xcookie);
        ++delivered;
    }
    if (delivered > 0) drainedHandlers_.emit(delivered);
}

void X11Connection::deferNextRead(double seconds) {
    if (!readDelay_ || seconds < *readDelay_) readDelay_ = seconds;
}

void X11Connection::noteError(int errorCode, int requestCode, int minorCode) {
    ++errorCount_;
    if (!loggedErrors_.insert({errorCode, requestCode}).second) return;
    char text[256] = {};
    XGetErrorText(display_, errorCode, text, sizeof text);
    std::fprintf(stderr, "kavo: X error \"%s\" (request %d.%d) ignored\n", text, requestCode,
                 minorCode);
}

void X11Connection::noteLost() {
    if (!lost_) std::fprintf(stderr, "kavo: lost the connection to the X server\n");
    lost_ = true;
}

} // namespace kavo
