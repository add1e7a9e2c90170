/*
 * Tests a fake main queue that runs nothing until the test drives it. runUntilIdle drains posted
 * tasks and background work, and advance moves its uptime clock and fires timers as they fall due.
 * holdBackground keeps background work pending. Timers from after and every can be cancelled and
 * report whether they are still active.
 */
#include "platform/fake/FakeMainQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo {
namespace {

TEST(FakeMainQueue, RunsPostedTasksAndBackgroundWorkInSubmissionOrder) {
    FakeMainQueue queue;
    std::vector<std::string> log;
    queue.post([&] { log.push_back("post 1"); });
    queue.background([&] {
        log.push_back("work");
        queue.post([&] { log.push_back("result"); });
    });
    queue.post([&] { log.push_back("post 2"); });
    EXPECT_TRUE(log.empty()) << "nothing runs before the test says so";
    queue.runUntilIdle();
    // Background work keeps its place in submission order, so the post it makes itself lands after
    // post 2, which was queued before it ran.
    EXPECT_EQ(log, (std::vector<std::string>{"post 1", "work", "post 2", "result"}));
}

TEST(FakeMainQueue, FiresTimersInDueOrderAtTheirOwnTime) {
    // The clock starts at 10 seconds, so a timer due after d fires with uptime 10 + d.
    FakeMainQueue queue(10.0);
    std::vector<std::pair<std::string, double>> log;
    auto note = [&](std::string name) { log.emplace_back(std::move(name), queue.uptime()); };
    queue.after(3.0, [&] { note("c 3s"); });
    queue.after(1.0, [&] { note("a 1s"); });
    // Two timers with the same due time fire in the order they were scheduled.
    queue.after(1.0, [&] { note("b 1s, scheduled later"); });
    queue.after(0.5, [&] {
        note("nested 0.5s");
        // Scheduled at 10.5 for 0.25 more, this fires at 10.75 within the same advance, ahead of
        // the 1-second timers.
        queue.after(0.25, [&] { note("inner 0.75s"); });
    });
    queue.advance(2.0);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], std::make_pair(std::string("nested 0.5s"), 10.5));
    EXPECT_EQ(log[1], std::make_pair(std::string("inner 0.75s"), 10.75));
    EXPECT_EQ(log[2], std::make_pair(std::string("a 1s"), 11.0));
    EXPECT_EQ(log[3], std::make_pair(std::string("b 1s, scheduled later"), 11.0));
    // After the advance the clock rests at the end of the span, 10 + 2, although the last timer
    // fired at 11.
    EXPECT_DOUBLE_EQ(queue.uptime(), 12.0);
    queue.advance(1.0);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[4], std::make_pair(std::string("c 3s"), 13.0));
}

TEST(FakeMainQueue, CancelledTimersNeverFire) {
    FakeMainQueue queue;
    int fired = 0;
    Timer first = queue.after(1.0, [&] { ++fired; });
    Timer second = queue.after(2.0, [&] { ++fired; });
    // One timer cancels another that is due later.
    queue.after(0.5, [&] { second.cancel(); });
    EXPECT_TRUE(first.isActive());
    first.cancel();
    EXPECT_FALSE(first.isActive());
    queue.advance(5.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(queue.activeTimers(), 0u);
}

TEST(FakeMainQueue, RepeatingTimerRunsEveryIntervalUntilItCancelsItself) {
    FakeMainQueue queue(0.0);
    std::vector<double> ticks;
    Timer tick;
    tick = queue.every(0.1, [&] {
        ticks.push_back(queue.uptime());
        // Cancelling from inside its own task stops the repeat, so the ticks due from 0.4 to 1.0
        // never run.
        if (ticks.size() == 3) tick.cancel();
    });
    queue.advance(1.0);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_NEAR(ticks[0], 0.1, 1e-12);
    EXPECT_NEAR(ticks[1], 0.2, 1e-12);
    EXPECT_NEAR(ticks[2], 0.3, 1e-12);
    EXPECT_FALSE(tick.isActive());
}

TEST(FakeMainQueue, OneShotTimerIsInactiveAfterFiring) {
    FakeMainQueue queue;
    Timer timer = queue.after(1.0, [] {});
    // 0.999 seconds is not yet due. The remaining 0.001 reaches exactly 1.0 and fires the timer.
    queue.advance(0.999);
    EXPECT_TRUE(timer.isActive());
    queue.advance(0.001);
    EXPECT_FALSE(timer.isActive());
}

TEST(FakeMainQueue, HeldBackgroundWorkWaitsWhilePostedTasksRun) {
    FakeMainQueue queue;
    std::vector<std::string> log;
    queue.holdBackground(true);
    queue.background([&] { log.push_back("work"); });
    queue.post([&] { log.push_back("post"); });
    queue.runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"post"});
    EXPECT_EQ(queue.pendingBackground(), 1u);
    queue.holdBackground(false);
    queue.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"post", "work"}));
}

} // namespace
} // namespace kavo
