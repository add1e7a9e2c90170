/*
 * Checks that a ShakeMonitor turns fake pointer events into progress and gesture callbacks. Each
 * test builds a Rig, which logs both callbacks as strings, configures the monitor for shakes alone
 * with the `normal` preset, and then clears the log so setup reports don't count. Traces from
 * TraceBuilder are played one sample at a time as move events. Afterwards the tests read the log
 * or the engine's progress. They pin down which interruptions reset progress to 0, when configure
 * keeps or restarts the engine, and that destroying the monitor ends its pointer watch.
 */
#include "trakko/ShakeMonitor.h"

#include "platform/fake/FakePointerEvents.h"
#include "tests/core/TraceBuilder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kavo {
namespace {

using testing::Along;
using testing::TraceBuilder;
using Kind = PointerEvent::Kind;

// Shared by Rig and by the later configure calls, so "the same settings" really are identical
// arguments.
const GestureParameters normal = GestureParameters::presets[1];
const std::set<Gesture> shakes{Gesture::shake};

// A monitor on a fake pointer; `log` keeps every callback in order.
struct Rig {
    Rig() {
        // A report with the flag set reads, for example, "progress 0 recognized". Without the flag
        // it is just "progress 3".
        monitor.onProgress = [this](int progress, bool recognized) {
            log.push_back("progress " + std::to_string(progress) + (recognized ? " recognized" : ""));
        };
        monitor.onGesture = [this](Gesture gesture, ModifierFlags flags) {
            // The gesture's name comes from rawValues, indexed by the enum's integer value. The
            // flags are written in decimal.
            log.push_back(std::string("gesture ") +
                          std::string(rawValues<Gesture>[static_cast<std::size_t>(gesture)]) + " flags " +
                          std::to_string(flags));
        };
        monitor.configure(true, normal, shakes);
        // Configuring can itself report progress, since stopping reports "progress 0". Clearing
        // here keeps setup out of every test's expectations.
        log.clear();
    }

    // A true `buttonsDown` turns the move into a drag.
    void move(const testing::Sample& sample, ModifierFlags flags = 0, bool buttonsDown = false) {
        pointer.emit({Kind::moved, {sample.x, sample.y}, sample.time, flags, buttonsDown});
    }
    // Plays a trace; `flags` go with every move.
    void play(const TraceBuilder& trace, ModifierFlags flags = 0, bool buttonsDown = false) {
        for (const auto& sample : trace.samples())
            move(sample, flags, buttonsDown);
    }
    // A click is a button event with the button down, always at (500, 400). Only its time varies.
    void click(double time) { pointer.emit({Kind::button, {500, 400}, time, 0, true}); }

    FakePointerEvents pointer;
    // Declared after `pointer`, so it is built after it and destroyed before it. The pointer
    // outlives the monitor that watches it.
    ShakeMonitor monitor{pointer};
    std::vector<std::string> log;
};

// Three quick swings and the turn back that closes the third: a shake.
TraceBuilder shake(double time = 10.0) {
    // The trace starts at (500, 400) at time 10. It makes three x swings of 120 px, 0.08 s each,
    // then moves 60 px back in 0.04 s.
    TraceBuilder trace(500, 400, time);
    trace.swings(Along::x, 3, 120, 0.08).line(-60, 0, 0.04);
    return trace;
}

TEST(ShakeMonitor, AShakeReportsItsProgressThenTheGestureWithItsModifiers) {
    Rig rig;
    // Option is sent with every move, and the gesture report must carry it.
    rig.play(shake(), Modifier::option);
    ASSERT_FALSE(rig.log.empty());
    EXPECT_EQ(rig.log.back(), "gesture horizontal flags " + std::to_string(Modifier::option));
    ASSERT_GE(rig.log.size(), 2u);
    // The recognised report comes right before the gesture, with progress already back at 0.
    EXPECT_EQ(rig.log[rig.log.size() - 2], "progress 0 recognized")
        << "the engine reads 0 once it has recognised";
    // Progress rose before that, and only ever by reports of a change.
    EXPECT_EQ(rig.log.front(), "progress 1");
}

// Two slow lines over 1.5 s and 1.0 s leave progress unchanged. Progress is reported only on
// change, so the log stays empty.
TEST(ShakeMonitor, PlainMovementReportsNothing) {
    Rig rig;
    TraceBuilder wander(500, 400, 10.0);
    wander.line(300, 40, 1.5).line(-20, 200, 1.0);
    rig.play(wander);
    EXPECT_TRUE(rig.log.empty());
}

// Each case interrupts after two of the three swings, then checks that the remaining swing alone
// is not recognised.
TEST(ShakeMonitor, ClicksDragsAndRefusalsStartRecognitionOver) {
    struct Case {
        const char* name;
        std::function<void(Rig&, const TraceBuilder&)> interrupt;
    };
    const Case cases[] = {
        {"a click", [](Rig& rig, const TraceBuilder& t) { rig.click(t.time()); }},
        {"a scroll",
         [](Rig& rig, const TraceBuilder& t) {
             rig.pointer.emit({Kind::scroll, {t.x(), t.y()}, t.time(), 0, false});
         }},
        {"a move with a button held",
         [](Rig& rig, const TraceBuilder& t) { rig.move({t.x() + 5, t.y(), t.time()}, 0, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        TraceBuilder trace(500, 400, 10.0);
        trace.swings(Along::x, 2, 120, 0.08);
        rig.play(trace);
        // Precondition: two swings alone must already have raised progress.
        ASSERT_GT(rig.monitor.engine().progress(), 0);
        rig.log.clear();
        c.interrupt(rig, trace);
        // An interruption yields exactly one report, a drop to 0.
        EXPECT_EQ(rig.log, std::vector<std::string>{"progress 0"});
        EXPECT_EQ(rig.monitor.engine().progress(), 0);
        // The third swing alone is no shake.
        TraceBuilder rest(trace.x(), trace.y(), trace.time() + 0.01);
        rest.line(-120, 0, 0.08);
        rig.play(rest);
        // Progress reports may appear here, but no gesture.
        EXPECT_TRUE(rig.log.empty() || rig.log.back().find("gesture") == std::string::npos);
    }
}

TEST(ShakeMonitor, DraggingNeverAdvancesRecognition) {
    Rig rig;
    rig.play(shake(), 0, true);
    // The loop passes on an empty log too. Any report at all must be a zero.
    for (const auto& line : rig.log)
        EXPECT_EQ(line, "progress 0");
    EXPECT_EQ(rig.monitor.engine().progress(), 0);
}

TEST(ShakeMonitor, WhileRecognitionIsRefusedEveryMoveReportsZero) {
    Rig rig;
    rig.monitor.shouldRecognize = [] { return false; };
    const TraceBuilder trace = shake();
    rig.play(trace);
    // Unlike plain movement, a refused move reports "progress 0" even though nothing changed. That
    // gives one entry per sample.
    EXPECT_EQ(rig.log, std::vector<std::string>(trace.samples().size(), "progress 0"));
}

TEST(ShakeMonitor, ConfigureStartsStopsAndKeepsTheEngineForTheSameSettings) {
    Rig rig;
    EXPECT_TRUE(rig.monitor.isRunning());
    EXPECT_EQ(rig.pointer.watcherCount(), 1u);

    // The same settings again: nothing reset, nothing reported, one watch.
    TraceBuilder trace(500, 400, 10.0);
    trace.swings(Along::x, 2, 120, 0.08);
    rig.play(trace);
    const int progress = rig.monitor.engine().progress();
    ASSERT_GT(progress, 0);
    rig.log.clear();
    // Identical arguments: the running engine and its progress are kept, and no second watch is
    // added.
    rig.monitor.configure(true, normal, shakes);
    EXPECT_TRUE(rig.log.empty());
    EXPECT_EQ(rig.monitor.engine().progress(), progress);
    EXPECT_EQ(rig.pointer.watcherCount(), 1u);

    // Other gestures: the engine starts over, still running.
    rig.monitor.configure(true, normal, {Gesture::shake, Gesture::circle});
    EXPECT_EQ(rig.log, std::vector<std::string>{"progress 0"});
    EXPECT_EQ(rig.monitor.engine().allowed, (std::set<Gesture>{Gesture::shake, Gesture::circle}));
    EXPECT_TRUE(rig.monitor.isRunning());

    // Nothing to recognise stops it even when enabled; disabled stops it.
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        Rig other;
        // Two ways to stop: enabled with nothing allowed, or disabled with shakes allowed.
        other.monitor.configure(enabled, normal, enabled ? std::set<Gesture>{} : shakes);
        EXPECT_FALSE(other.monitor.isRunning());
        EXPECT_EQ(other.pointer.watcherCount(), 0u);
        // `back()` needs a non-empty log. The Rig cleared it, so this entry comes from this
        // configure call.
        EXPECT_EQ(other.log.back(), "progress 0") << "stopping starts over";
        other.log.clear();
        // A stopped monitor has no watch, so a full shake logs nothing.
        other.play(shake());
        EXPECT_TRUE(other.log.empty());
    }
}

TEST(ShakeMonitor, GoingAwayEndsTheWatch) {
    FakePointerEvents pointer;
    {
        // Built without a Rig, so the monitor's lifetime ends at the closing brace.
        ShakeMonitor monitor(pointer);
        monitor.configure(true, normal, shakes);
        EXPECT_EQ(pointer.watcherCount(), 1u);
    }
    EXPECT_EQ(pointer.watcherCount(), 0u);
    // An event after destruction must reach no one. With no watchers left, nothing is called.
    pointer.emit({Kind::moved, {1, 1}, 1, 0, false});
}

} // namespace
} // namespace kavo
