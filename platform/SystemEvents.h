#pragma once

#include "platform/Subscription.h"

#include <functional>
#include <string>

namespace kavo {

// Notices from the operating system about the machine itself. Handlers run
// on the main thread.
class SystemEvents {
public:
    virtual ~SystemEvents() = default;

    // The machine is about to sleep.
    virtual Subscription onWillSleep(std::function<void()> handler) = 0;
    // The machine has woken from sleep.
    virtual Subscription onWake(std::function<void()> handler) = 0;

    // Holds off sleep until the handle is dropped, so a will-sleep notice that
    // arrives meanwhile can be handled before the machine goes down (the system
    // bounds how long). Dropping the handle lets sleep go ahead. `why` is shown
    // to the user by the system's own tools.
    virtual Subscription delaySleep(const std::string& why) = 0;
};

} // namespace kavo
