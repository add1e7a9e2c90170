/*
 * Checks AppLifecycle as the application wires it. Popover buttons go through a MenuModel into
 * AppLifecycle, which drives a FakeDashboardHost that logs each show, raise and activate together
 * with the page the session names at that moment. The quit tests hook the session's onChange to
 * see the order of the shutdown steps. They then drain the rig's queue and move its clock on, so
 * any late request, history entry or audio file would show up. Each case builds a fresh
 * LifecycleRig, so no window or recording carries over between cases.
 */
#include "app/AppLifecycle.h"

#include "app/MenuModel.h"
#include "tests/app/FakeDashboardHost.h"
#include "tests/app/ShellRig.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo {
namespace {

namespace fs = std::filesystem;
using Call = testsupport::FakeDashboardHost::Call;
using Phase = AppStore::Phase;

// The shell as the application wires it: the popover opens the dashboard
// and quits through the lifecycle.
struct LifecycleRig : testsupport::ShellRig {
    // The callbacks are assigned in the body, which runs after every member is built, so they
    // capture a fully constructed lifecycle. Members initialise in declaration order: host, then
    // lifecycle, then menu.
    LifecycleRig() {
        menu.openDashboard = [this](Page page) { lifecycle.openDashboard(page); };
        menu.quit = [this] { lifecycle.terminate(); };
    }

    // The host reads the session's page at the moment of each request, which is how the first test
    // can tell that the page was set before the window was shown.
    testsupport::FakeDashboardHost host{[this] { return session().page(); }};
    AppLifecycle lifecycle{session(), host};
    MenuModel menu{session(), layout};
};

TEST(AppLifecycleTest, ThePopoverButtonsOpenTheDashboardOnTheirPage) {
    struct Case {
        const char* name;
        std::function<void(MenuModel&)> press;
        Page page;
    };
    // Each button must land on its own page and log exactly one show and then one activate, both
    // already on that page.
    const std::vector<Case> cases = {
        {"usage", [](MenuModel& m) { m.showUsage(); }, Page::usage},
        {"Historik", [](MenuModel& m) { m.showHistory(); }, Page::history},
        {"Indstillinger", [](MenuModel& m) { m.showPreferences(); }, Page::preferences},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LifecycleRig t;
        c.press(t.menu);
        EXPECT_EQ(t.session().page(), c.page);
        EXPECT_EQ(t.host.calls, (std::vector<Call>{{"show", c.page}, {"activate", c.page}}))
            << "the page is set before the window shows";
    }
}

TEST(AppLifecycleTest, PreferencesReuseTheOneWindowWhetherClosedOrOpen) {
    struct Case {
        const char* name;
        bool openBefore;
        std::string expectedRequest;
    };
    // Opening on history first makes the single window, and closing it only hides it. The
    // preferences request is therefore expected to log "show" when the window is hidden and
    // "raise" when it is still open, with windowsMade staying 1 in both cases.
    const std::vector<Case> cases = {
        {"closed after an earlier visit", false, "show"},
        {"open on another page", true, "raise"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LifecycleRig t;
        t.lifecycle.openDashboard(Page::history);
        if (!c.openBefore) t.host.close();
        t.host.calls.clear();

        t.menu.showPreferences();
        EXPECT_EQ(t.session().page(), Page::preferences);
        EXPECT_EQ(t.host.windowsMade, 1);
        EXPECT_TRUE(t.host.shown);
        EXPECT_EQ(t.host.calls, (std::vector<Call>{{c.expectedRequest, Page::preferences},
                                                   {"activate", Page::preferences}}));
    }
}

// The gesture side goes first, then the recording, then playback.
TEST(AppLifecycleTest, QuittingShutsDownInOrder) {
    LifecycleRig t;
    ASSERT_TRUE(t.session().trakko().monitor().isRunning());
    t.startRecording();
    const fs::path clip = t.temp.path() / "clip.m4a";
    // Registering the clip as playable lets play() start, so playback is running when the quit
    // comes.
    t.player.playable[clip] = 5.0;
    t.player.play(clip);

    struct Seen {
        bool monitorRunning;
        bool playing;
    };
    std::vector<Seen> atCancel;
    // This fires on every session change but samples only once the phase is idle, which is when
    // the recording is cancelled. The first sample shows what had already stopped by then.
    t.session().onChange = [&] {
        if (t.session().phase() == Phase::idle)
            atCancel.push_back({t.session().trakko().monitor().isRunning(), t.player.isPlaying()});
    };
    t.menu.quitApp();

    // This guards front() below: without an idle notification the order cannot be judged.
    ASSERT_FALSE(atCancel.empty());
    EXPECT_FALSE(atCancel.front().monitorRunning) << "gestures are shut down before the cancel";
    EXPECT_TRUE(atCancel.front().playing) << "playback stops after the cancel";
    EXPECT_FALSE(t.player.isPlaying());
}

TEST(AppLifecycleTest, QuittingDuringARecordingSendsNothingAndKeepsNothing) {
    LifecycleRig t;
    t.startRecording();
    t.recorder.time = 2.0;
    ASSERT_EQ(t.session().phase(), Phase::recording);

    t.lifecycle.terminate();
    // Draining the queue and moving the clock 5 seconds lets deferred and timed work run. A late
    // upload, history entry or audio file would then appear in the checks below.
    t.queue.runUntilIdle();
    t.queue.advance(5.0);
    EXPECT_EQ(t.session().phase(), Phase::idle);
    EXPECT_TRUE(t.http->sent().empty());
    EXPECT_TRUE(t.session().store().history().empty());
    EXPECT_TRUE(t.audioFiles().empty());
}

// A dictation still on its way when the app quits never finishes; its
// audio goes unless the user keeps audio with the history, and the audio
// of a stored record being retried stays with that record.
TEST(AppLifecycleTest, QuittingDuringProcessingLeavesNoOrphanAudio) {
    struct Case {
        const char* name;
        bool keepAudio;
        bool saveHistory;
        bool retry;
        bool audioStays;
    };
    // Audio survives only when keepAudio and saveHistory both hold, or when the processing is a
    // retry of a record that already owns the file.
    const std::vector<Case> cases = {
        {"audio kept with the history", true, true, false, true},
        {"audio not kept", false, true, false, false},
        {"no history", true, false, false, false},
        {"a retry of a stored record", false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LifecycleRig t;
        std::vector<Dictation> stored;
        // The retry case first completes a normal dictation, so that one stored record with its
        // audio exists to retry.
        if (c.retry) {
            t.recordAndStop();
            t.queue.runUntilIdle();
            stored = t.session().store().history();
            ASSERT_EQ(stored.size(), 1u);
        }
        VoiceSettings settings = t.session().store().settings();
        settings.keepAudio = c.keepAudio;
        settings.saveHistory = c.saveHistory;
        t.session().store().setSettings(settings);
        // Taken after any earlier dictation's requests, so only what is sent after this point is
        // counted.
        const std::size_t requestsBefore = t.http->sent().size();
        if (c.retry)
            t.session().retry(stored.front());
        else
            t.recordAndStop();
        ASSERT_EQ(t.session().phase(), Phase::processing);
        // Exactly one audio file is on disk at the quit; in the retry case it is the stored
        // record's own file.
        ASSERT_EQ(t.audioFiles().size(), 1u);

        t.lifecycle.terminate();
        t.queue.runUntilIdle();
        t.queue.advance(5.0);
        EXPECT_EQ(t.http->sent().size(), requestsBefore) << "nothing more is sent";
        EXPECT_EQ(t.session().store().history().size(), stored.size()) << "nor recorded";
        EXPECT_EQ(t.audioFiles().size(), c.audioStays ? 1u : 0u);
        if (c.retry) {
            EXPECT_EQ(t.audioFiles(), std::vector<fs::path>{*stored.front().audioFile})
                << "the retried record keeps its audio";
        }
    }
}

} // namespace
} // namespace kavo
