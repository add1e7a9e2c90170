#pragma once

#include <memory>

namespace kavo {

// Shared between a queue and the handle it returns. Touched on the main
// thread only.
struct TimerState {
    bool cancelled = false;
    bool finished = false; // a one-shot timer that has fired
};

// Handle to a timer scheduled on a MainQueue. Copies refer to the same
// timer; dropping the handle does not cancel it.
class Timer {
public:
    Timer() = default;
    explicit Timer(std::shared_ptr<TimerState> state) : state_(std::move(state)) {}

    void cancel() {
        if (state_) state_->cancelled = true;
    }
    // Scheduled and neither cancelled nor (for a one-shot timer) fired.
    bool isActive() const { return state_ && !state_->cancelled && !state_->finished; }

private:
    std::shared_ptr<TimerState> state_;
};

} // namespace kavo
