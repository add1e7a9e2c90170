#pragma once

#include "platform/Timer.h"

#include <functional>

namespace kavo {

// The main thread's run loop. Logic never sleeps, starts threads or reads a
// clock itself: it asks this port. Every callback runs on the main thread,
// except the work handed to background(), which posts its result back.
class MainQueue {
public:
    virtual ~MainQueue() = default;

    // Monotonic seconds since some fixed point.
    virtual double uptime() const = 0;
    // Runs on the next pass of the loop, in the order posted.
    virtual void post(std::function<void()> task) = 0;
    // Runs once, `seconds` from now, unless cancelled first.
    virtual Timer after(double seconds, std::function<void()> task) = 0;
    // Runs every `seconds` until cancelled.
    virtual Timer every(double seconds, std::function<void()> task) = 0;
    // Runs off the main thread; the work posts its result back with post().
    virtual void background(std::function<void()> work) = 0;
};

} // namespace kavo
