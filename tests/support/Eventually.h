#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace kavo::testsupport {

// Milliseconds of the steady clock since `start`, for the figures tests print.
inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Polls `done` every `interval` until it holds or `bound` has passed; whether
// it held. For states the desktop reaches on its own, with bounds no working
// desktop comes near.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds bound = std::chrono::seconds(10),
                       std::chrono::microseconds interval = std::chrono::milliseconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

} // namespace kavo::testsupport
