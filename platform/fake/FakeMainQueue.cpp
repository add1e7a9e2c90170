/*
 * Runs a main queue on virtual time for tests. post() and background() append to one ready list in
 * the order they are handed over, while after() and every() put timers in a map keyed by due time
 * and sequence number. advance() walks that map, moving the clock to each due time before firing,
 * and drops timers whose shared state is marked cancelled.
 */
#include "platform/fake/FakeMainQueue.h"

#include <algorithm>
#include <stdexcept>

namespace kavo {

void FakeMainQueue::post(std::function<void()> task) {
    ready_.push_back({std::move(task), false});
}

void FakeMainQueue::background(std::function<void()> work) {
    ready_.push_back({std::move(work), true});
}

Timer FakeMainQueue::after(double seconds, std::function<void()> task) {
    return schedule(seconds, 0, std::move(task));
}

Timer FakeMainQueue::every(double seconds, std::function<void()> task) {
    // A zero, negative or NaN interval would make the timer fire once like after(), so it is
    // refused.
    if (!(seconds > 0)) throw std::invalid_argument("FakeMainQueue::every needs a positive interval");
    return schedule(seconds, seconds, std::move(task));
}

Timer FakeMainQueue::schedule(double seconds, double interval, std::function<void()> task) {
    auto state = std::make_shared<TimerState>();
    // Negative delays clamp to now. On a fresh queue at uptime 1000, two after(1) calls key as
    // (1001,0) and (1001,1) and fire in that order.
    timers_.emplace(std::make_pair(now_ + std::max(seconds, 0.0), sequence_++),
                    Scheduled{std::move(task), state, interval});
    return Timer(state);
}

std::size_t FakeMainQueue::pendingBackground() const {
    return static_cast<std::size_t>(
        std::count_if(ready_.begin(), ready_.end(), [](const Ready& r) { return r.isBackground; }));
}

std::size_t FakeMainQueue::activeTimers() const {
    return static_cast<std::size_t>(std::count_if(
        timers_.begin(), timers_.end(), [](const auto& t) { return !t.second.state->cancelled; }));
}

bool FakeMainQueue::runOneReady() {
    // Takes the oldest entry that may run, so held background work is passed over while later
    // posted tasks still run.
    auto it = std::find_if(ready_.begin(), ready_.end(),
                           [this](const Ready& r) { return !r.isBackground || !backgroundHeld_; });
    if (it == ready_.end()) return false;
    // The task is moved out and erased before it runs, so tasks it posts append safely and it
    // never runs twice.
    auto task = std::move(it->task);
    ready_.erase(it);
    task();
    return true;
}

void FakeMainQueue::runUntilIdle() {
    while (runOneReady()) {
    }
}

void FakeMainQueue::advance(double seconds) {
    const double target = now_ + std::max(seconds, 0.0);
    runUntilIdle();
    while (!timers_.empty() && timers_.begin()->first.first <= target) {
        auto node = timers_.extract(timers_.begin());
        Scheduled& timer = node.mapped();
        // Cancelled timers are dropped here without moving the clock.
        if (timer.state->cancelled) continue;
        now_ = std::max(now_, node.key().first);
        if (timer.interval > 0) {
            // Re-arm before running, so the task may cancel its own timer.
            timers_.emplace(std::make_pair(now_ + timer.interval, sequence_++),
                            Scheduled{timer.task, timer.state, timer.interval});
        } else {
            timer.state->finished = true;
        }
        timer.task();
        // Whatever the timer posts runs at its due time, before the clock moves to the next timer.
        runUntilIdle();
    }
    // advance(5) from 1000 with an every(2) made at 1000 fires at 1002 and 1004, re-arms for 1006,
    // and leaves the clock at 1005.
    now_ = std::max(now_, target);
    runUntilIdle();
}

} // namespace kavo
