#pragma once

#include "platform/linux/x11/X11Connection.h"

namespace kavo {

// The two connections every X11 adapter shares. The event connection selects
// events and is read only by dispatchPending(); the query connection selects
// nothing and carries every request that waits for a reply (state reads,
// XTest, properties). Round trips on the event connection would pull events
// into Xlib's queue while its socket stays quiet, stranding them until the
// next unrelated wake-up.
struct X11Connections {
    X11Connections() = default;
    explicit X11Connections(const char* name)
        : events(name)
        , queries(name) {}

    X11Connection events;
    X11Connection queries;

    // What global key watching and posting need: XInput 2.2 to hear keys,
    // XTest to post them.
    bool isUsable() const {
        return events.isOpen() && queries.isOpen() && events.hasXInput() && queries.hasXTest();
    }
};

} // namespace kavo
