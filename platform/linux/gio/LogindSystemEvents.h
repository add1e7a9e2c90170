#pragma once

#include "platform/SystemEvents.h"

#include <chrono>
#include <memory>

namespace kavo {

// SystemEvents from logind on the system bus (DBUS_SYSTEM_BUS_ADDRESS, or the
// usual socket). The adapter listens for PrepareForSleep from
// org.freedesktop.login1 and holds off sleep with a "delay" inhibitor, whose
// file descriptor it keeps open while the handle lives.
//
// Nothing here waits on the bus: the connection is made in the background
// when the adapter is constructed (the address is read then), and calls go
// out asynchronously. Their answers, and the will-sleep handlers, run in the
// GLib main context that was the thread's default at construction; on the
// main thread that is the global default context, which Qt's event loop
// dispatches (Qt is built with its GLib event dispatcher).
//
// Without a system bus (no socket, refused, or no answer within
// `connectBound`) one line goes to stderr, the handlers never run and
// delaySleep() holds nothing; without logind the same goes for the first
// delay that could not be held. The program goes on either way.
class LogindSystemEvents final : public SystemEvents {
public:
    explicit LogindSystemEvents(std::chrono::milliseconds connectBound = std::chrono::seconds(10));
    ~LogindSystemEvents() override;
    LogindSystemEvents(const LogindSystemEvents&) = delete;
    LogindSystemEvents& operator=(const LogindSystemEvents&) = delete;

    Subscription onWillSleep(std::function<void()> handler) override;
    Subscription onWake(std::function<void()> handler) override;
    Subscription delaySleep(const std::string& why) override;

    // Everything the bus calls back into; answers that arrive after the
    // adapter is gone find it missing and only tidy up.
    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace kavo
