#pragma once

#include <memory>

class QObject;

namespace kavo {

class X11Connection;

// Drives an X11Connection from the Qt event loop of the main thread: its
// events are delivered when its socket turns readable, and once more before
// the loop sleeps, in case a request on it read events into Xlib's queue
// without the socket showing anything left to read. When a handler asks
// for batches (X11Connection::deferNextRead), the socket goes unwatched and
// the connection is read again after the delay asked for, and so on until a
// read brings nothing that asks again.
class X11EventNotifier {
public:
    explicit X11EventNotifier(X11Connection& connection);
    ~X11EventNotifier();
    X11EventNotifier(const X11EventNotifier&) = delete;
    X11EventNotifier& operator=(const X11EventNotifier&) = delete;

private:
    // Parents the socket notifier and owns the connections to the loop.
    std::unique_ptr<QObject> context_;
};

} // namespace kavo
