#pragma once

#include "platform/Subscription.h"

#include <functional>

namespace kavo {

// Notices from the operating system about the machine itself. Handlers run
// on the main thread.
class SystemEvents {
public:
    virtual ~SystemEvents() = default;

    // The machine is about to sleep.
    virtual Subscription onWillSleep(std::function<void()> handler) = 0;
};

} // namespace kavo
