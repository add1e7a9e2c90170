/*
 * Drives the whole gesture feature over TrakkoDesk's fakes. Shake is bound to launching the Notes
 * ID, and one bundle ID is ignored. Pointer traces go into the fake pointer, and the tests watch
 * the fake glow, the toast, the workspace's call log and the watcher counts. They check that a
 * shake launches the bound app with the glow shown while it is drawn, that ignored apps and the
 * feature's own dialogs pause recognition, and that store edits start and stop the pointer watch.
 * They also check that shutdown removes every watcher. Timed behaviour runs on the fake queue's
 * virtual time.
 */
#include "trakko/TrakkoController.h"

#include "core/GestureBinding.h"
#include "tests/core/TraceBuilder.h"
#include "tests/trakko/TrakkoDesk.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kavo {
namespace {

using testing::Along;
using testing::TraceBuilder;
using Kind = PointerEvent::Kind;

const std::string notes = "dev.kavo.Notes";
const std::string ignored = "dev.kavo.Ignored";

// The whole feature on a scripted desktop: a shake opens Notes.
class Controlling : public ::testing::Test, public testing::TrakkoDesk {
public:
    Controlling() {
        // The workspace maps the ID to a path, and the installed-apps fake gives it a display
        // name.
        workspace.installed = {{notes, "/apps/dev.kavo.Notes.desktop"}};
        installed.apps = {InstalledApp{notes, "Notes", "/apps/dev.kavo.Notes.desktop", {}}};
        // A single 1920×1080 screen whose usable area stops at 1050.
        displays.all = {Screen{Rect{{0, 0}, {1920, 1080}}, Rect{{0, 0}, {1920, 1050}}}};
        displays.pointer = Point{500, 400};
        // Called only after the fakes hold their data, so the controller starts out seeing this
        // desktop.
        makeController(AppInfo{"1.0", 1, "updates.kavo.test"});
        controller->onChange = [this] { ++changes; };
        controller->beforeAction = [this] { order.push_back("before action"); };
        TrakkoStore& store = controller->store();
        // Binds shake with the binding enabled, which is the last argument.
        store.setBinding(Gesture::shake, GestureAction::withBundleID(notes), true);
        store.setIgnoredBundleIDs({ignored});
        // The store writes above fire onChange. Resetting makes `changes` count only what a test
        // does.
        changes = 0;
    }

    // Plays a shake starting at `time` and returns what the desktop was asked.
    void shake(double time = 10.0) {
        TraceBuilder trace(500, 400, time);
        // The same three swings and turn back as the monitor test's shake.
        trace.swings(Along::x, 3, 120, 0.08).line(-60, 0, 0.04);
        for (const auto& sample : trace.samples()) {
            pointer.emit({Kind::moved, {sample.x, sample.y}, sample.time, 0, false});
            // Checked after every sample, because by the end of the trace the glow is gone again.
            if (glow.onScreen) sawGlow = true;
        }
    }
    void click(double time) { pointer.emit({Kind::button, {500, 400}, time, 0, true}); }

    int changes = 0;
    bool sawGlow = false;
    std::vector<std::string> order;
};

TEST_F(Controlling, AShakeOpensTheAppWithTheGlowWhileItIsDrawn) {
    workspace.calls.clear();
    shake();
    EXPECT_TRUE(sawGlow);
    EXPECT_FALSE(glow.onScreen) << "the glow goes once the gesture is recognised";
    // The beforeAction hook runs exactly once for one gesture.
    EXPECT_EQ(order, std::vector<std::string>{"before action"});
    EXPECT_EQ(workspace.calls, std::vector<std::string>{"launch " + notes});
    EXPECT_TRUE(toast.visible());
}

TEST_F(Controlling, TheGlowStaysOffWhenItIsSwitchedOff) {
    controller->store().setGlowEnabled(false);
    shake();
    EXPECT_FALSE(sawGlow);
    EXPECT_EQ(workspace.calls, std::vector<std::string>{"launch " + notes});
}

TEST_F(Controlling, APreviewKeepsTheGlowForTwoSecondsWhileProgressIsZero) {
    controller->previewGlow();
    EXPECT_TRUE(glow.onScreen);
    // A progress of 0 must not cut the preview short.
    click(10.0); // reports progress 0
    // At 1.9 s the glow is still on. At 2.1 s it is off.
    queue.advance(1.9);
    EXPECT_TRUE(glow.onScreen);
    queue.advance(0.2);
    EXPECT_FALSE(glow.onScreen);
}

// Recognition stops while an ignored app is in front or one of our dialogs
// is open, and resumes afterwards.
TEST_F(Controlling, RecognitionWaitsForIgnoredAppsAndOurDialogs) {
    struct Case {
        const char* name;
        std::function<void(Controlling&)> hold;
        std::function<void(Controlling&)> release;
    };
    const Case cases[] = {
        {"ignored app in front", [](Controlling& t) { t.workspace.activateFront(ignored); },
         [](Controlling& t) { t.workspace.activateFront("dev.kavo.Other"); }},
        {"modal dialog", [](Controlling& t) { t.own.modal = true; },
         [](Controlling& t) { t.own.modal = false; }},
        {"sheet", [](Controlling& t) { t.own.sheet = true; },
         [](Controlling& t) { t.own.sheet = false; }},
    };
    // Each shake starts 5 s after the previous one, so traces never overlap in time.
    double time = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.calls.clear();
        sawGlow = false;
        c.hold(*this);
        shake(time += 5);
        EXPECT_FALSE(sawGlow);
        EXPECT_TRUE(workspace.calls.empty());
        c.release(*this);
        shake(time += 5);
        EXPECT_TRUE(sawGlow);
        EXPECT_EQ(workspace.calls, std::vector<std::string>{"launch " + notes});
        // Answers the pending launch with no value and drops it. The 4 s advance lets this case's
        // timers fire before the next case starts.
        workspace.replyLaunch(std::nullopt);
        workspace.launches.clear();
        queue.advance(4);
    }
}

TEST_F(Controlling, AnIgnoredAppComingToTheFrontHidesTheGlow) {
    controller->previewGlow();
    ASSERT_TRUE(glow.onScreen);
    workspace.activateFront(ignored);
    EXPECT_FALSE(glow.onScreen);
    // The ignored app in front is also reported by ignoredFront().
    EXPECT_TRUE(controller->ignoredFront());
}

TEST_F(Controlling, TheMonitorRunsOnlyWhileThereIsSomethingToRecognise) {
    // The fixture's enabled shake binding means one watch.
    EXPECT_EQ(pointer.watcherCount(), 1u);
    controller->store().setEnabled(false);
    EXPECT_EQ(pointer.watcherCount(), 0u);
    controller->store().setEnabled(true);
    EXPECT_EQ(pointer.watcherCount(), 1u);

    // Nothing bound, no rules: nothing to look for.
    controller->store().motion.mode = GestureMode::simple;
    controller->store().motion.shortcuts.clear();
    // The motion settings were edited in place, so they are saved explicitly before the binding is
    // removed.
    controller->store().saveMotion();
    controller->store().setBinding(Gesture::shake, std::nullopt, false);
    // Simple mode, no shortcuts and no shake binding leave nothing to look for.
    EXPECT_EQ(pointer.watcherCount(), 0u);
}

TEST_F(Controlling, WakingAppliesTheSettingsAgain) {
    workspace.frontmost = ignored; // noticed without an activation notice
    // Waking reapplies the settings once, and in doing so notices the front app that was changed
    // silently.
    system.wake();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(controller->ignoredFront());
}

// The pages that show the update button learn of a check starting and
// ending as of any other change.
TEST_F(Controlling, AnUpdateCheckStartingAndEndingIsAChange) {
    // Starting a check counts as one change.
    controller->updates().check();
    EXPECT_TRUE(controller->updates().checking());
    EXPECT_EQ(changes, 1);
    // Running the queue completes the fake request. The check's end is the second change.
    queue.runUntilIdle();
    EXPECT_FALSE(controller->updates().checking());
    EXPECT_EQ(changes, 2);
}

TEST_F(Controlling, ShutdownLeavesNothingWatching) {
    controller->previewGlow();
    // Leaves a glow and a toast on screen, so shutdown has something to clear.
    controller->testGesture(Gesture::shake);
    ASSERT_TRUE(toast.visible());
    controller->shutdown();
    EXPECT_EQ(pointer.watcherCount(), 0u);
    EXPECT_EQ(workspace.activationWatchers(), 0u);
    EXPECT_EQ(system.watchers(), 0u);
    EXPECT_FALSE(glow.onScreen);
    EXPECT_FALSE(toast.visible());
}

} // namespace
} // namespace kavo
