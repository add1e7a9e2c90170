#pragma once

#include "platform/MainQueue.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace kavo {

// A MainQueue on virtual time for tests. Nothing runs until the test says so:
// runUntilIdle() drains posted tasks and background work in the order they
// were handed over; advance() also fires timers in time order, each at its
// own due time. Background work runs on the calling thread, so results are
// deterministic.
class FakeMainQueue final : public MainQueue {
public:
    explicit FakeMainQueue(double startUptime = 1000.0) : now_(startUptime) {}

    double uptime() const override { return now_; }
    void post(std::function<void()> task) override;
    Timer after(double seconds, std::function<void()> task) override;
    Timer every(double seconds, std::function<void()> task) override;
    void background(std::function<void()> work) override;

    // Runs posted tasks and background work until none is left. Time stands
    // still. Background work is skipped while held.
    void runUntilIdle();
    // Moves time forward by `seconds`, running every timer that falls due on
    // the way at its due time (and whatever it posts), then runs until idle.
    void advance(double seconds);

    // While held, background work waits (so a test can look at the state
    // while a request is in flight); releasing lets runUntilIdle run it.
    void holdBackground(bool held) { backgroundHeld_ = held; }

    std::size_t pendingTasks() const { return ready_.size(); }
    std::size_t pendingBackground() const;
    std::size_t activeTimers() const;

private:
    struct Scheduled {
        std::function<void()> task;
        std::shared_ptr<TimerState> state;
        double interval = 0; // > 0: repeating
    };
    struct Ready {
        std::function<void()> task;
        bool isBackground = false;
    };

    bool runOneReady();
    Timer schedule(double seconds, double interval, std::function<void()> task);

    double now_;
    std::uint64_t sequence_ = 0;
    bool backgroundHeld_ = false;
    std::deque<Ready> ready_;
    // Keyed by (due time, order of scheduling): equal due times fire in the
    // order they were scheduled.
    std::map<std::pair<double, std::uint64_t>, Scheduled> timers_;
};

} // namespace kavo
