#pragma once

#include "platform/fake/FakeMainQueue.h"

#include <chrono>
#include <functional>
#include <thread>

namespace kavo::testsupport {

// For desktop tests on virtual time: lets the queue's clock follow real time
// in steps of 10 ms, while the X server and other programs do their part,
// until `done` holds or `seconds` have passed; whether `done` held.
inline bool pumpRealTime(FakeMainQueue& queue, const std::function<bool()>& done, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.01) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        queue.advance(0.01);
    }
    return done();
}

} // namespace kavo::testsupport
