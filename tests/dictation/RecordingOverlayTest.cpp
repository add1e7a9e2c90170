/*
 * Drives the recording overlay on fake displays, a fake main queue and a panel that records its
 * calls. Each test calls show, update or hide and then inspects what reached the panel: the
 * rendered capsule state, where and how often it was placed or raised, and how many animation
 * timers are still running. The fixture's callbacks write into a log, so button presses can be
 * checked in order. A last test pins the elapsed-time text used by the accessible name.
 */
#include "dictation/RecordingOverlay.h"

#include "dictation/Elapsed.h"
#include "platform/fake/FakeDisplays.h"
#include "platform/fake/FakeMainQueue.h"
#include "tests/dictation/RecordingPanel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace kavo {
namespace {

using testsupport::RecordingPanel;

class OverlayTest : public ::testing::Test {
public:
    void SetUp() override {
        // Two displays side by side; the left one has a panel of 30 points
        // at the bottom.
        displays.all = {Screen{Rect{{0, 0}, {1920, 1080}}, Rect{{0, 30}, {1920, 1050}}},
                        Screen{Rect{{1920, 0}, {1280, 1024}}, Rect{{1920, 0}, {1280, 1024}}}};
        // The overlay reads busy through this lambda on each show, so a test changes the
        // processing state by setting the field before calling show.
        overlay.isBusy = [this] { return busy; };
        overlay.shortcutHint = [] { return std::string("Hold Alt · indsæt Ctrl+V"); };
        overlay.onToggle = [this] { log.push_back("toggle"); };
        overlay.onPaste = [this] { log.push_back("paste"); };
        overlay.onClose = [this] { log.push_back("close"); };
    }

    FakeMainQueue queue;
    FakeDisplays displays;
    RecordingPanel panel;
    RecordingOverlay overlay{queue, displays, panel};
    bool busy = false;
    std::vector<std::string> log;
};

// The mode comes from recording, busy, failed and the transcript: recording wins, then busy
// (processing), then failed, then a kept transcript (ready), else idle.
TEST_F(OverlayTest, ModeAndButtonsFollowWhatTheSessionShows) {
    struct Case {
        const char* name;
        bool recording, busy, failed;
        std::optional<std::string> transcript;
        CapsuleMode mode;
        std::string right;
        bool check, microphone, hidden;
        std::string left;
    };
    const std::vector<Case> cases = {
        {"recording", true, true, false, std::nullopt, CapsuleMode::recording, "Afslut optagelse",
         true, false, false, "Annullér optagelse"},
        {"processing wins over failed", false, true, true, std::nullopt, CapsuleMode::processing,
         "Start optagelse", false, false, true, "Luk dikteringspanel"},
        {"failed", false, false, true, std::nullopt, CapsuleMode::failed, "Start optagelse", false,
         true, false, "Luk dikteringspanel"},
        {"nothing to show yet", false, false, false, std::nullopt, CapsuleMode::idle,
         "Start optagelse", false, true, false, "Luk dikteringspanel"},
        {"a transcript", false, false, false, "Hej verden", CapsuleMode::ready,
         "Kopiér tekst og luk · indsæt med Ctrl+V", true, false, false, "Luk dikteringspanel"},
        {"the last transcript is kept", false, false, false, std::nullopt, CapsuleMode::ready,
         "Kopiér tekst og luk · indsæt med Ctrl+V", true, false, false, "Luk dikteringspanel"},
    };
    // All cases share one overlay and run in order, so the last case gets ready mode without a
    // transcript only because the case before it gave "Hej verden".
    for (const auto& c : cases) {
        busy = c.busy;
        overlay.show("Status", c.recording, c.transcript, c.failed);
        const CapsuleState& s = panel.last;
        EXPECT_EQ(s.mode, c.mode) << c.name;
        EXPECT_EQ(s.right.title, c.right) << c.name;
        EXPECT_EQ(s.right.toolTip, c.right) << c.name;
        EXPECT_EQ(s.right.accessibleName, c.right) << c.name;
        EXPECT_EQ(s.right.showsCheck, c.check) << c.name;
        EXPECT_EQ(s.right.showsMicrophone, c.microphone) << c.name;
        EXPECT_EQ(s.right.hidden, c.hidden) << c.name;
        EXPECT_EQ(s.left.title, c.left) << c.name;
        // The left button's title is the same in every mode except recording, but its tooltip
        // always adds Escape, worded for cancel while recording and close otherwise.
        EXPECT_EQ(s.left.toolTip,
                  c.mode == CapsuleMode::recording ? "Annullér optagelse · Escape" : "Luk · Escape")
            << c.name;
        EXPECT_EQ(s.pasteShortcut, "Ctrl V") << c.name;
    }
}

TEST_F(OverlayTest, TheToolTipAddsTheTranscriptAndTheHint) {
    overlay.show("Lytter …  Esc annullerer", true, std::nullopt, false);
    // The tooltip is the status, then the shortcut hint on its own line; the accessible name is
    // the status alone.
    EXPECT_EQ(panel.last.toolTip, "Lytter …  Esc annullerer\nHold Alt · indsæt Ctrl+V");
    EXPECT_EQ(panel.last.accessibleName, "Lytter …  Esc annullerer");
    overlay.show("Kopieret", false, "Hej verden", false);
    // A transcript sits between status and hint with a blank line before it: "Kopieret", "", "Hej
    // verden", hint.
    EXPECT_EQ(panel.last.toolTip, "Kopieret\n\nHej verden\nHold Alt · indsæt Ctrl+V");
}

TEST_F(OverlayTest, PlacedUnderThePointerOnceAndLeftWhereItIs) {
    displays.pointer = {2500, 500};
    overlay.show("Lytter", true, std::nullopt, false);
    overlay.show("Lytter", true, std::nullopt, false);
    // Pointer x 2500 lies on the second display (1920 to 3200), whose centre is 1920 + 640 = 2560,
    // so x = 2462; y is 24 above that display's visible bottom. The second show does not place it
    // again.
    EXPECT_EQ(panel.placedAt, (std::vector<Point>{{1920 + 640 - 98, 24}}));
    EXPECT_EQ(panel.raises, 1) << "a visible capsule is brought forward where it is";

    overlay.hide();
    displays.pointer = {100, 100};
    overlay.show("Lytter", true, std::nullopt, false);
    // After hide the next show places it afresh: on the first display the visible frame starts at
    // y 30, so y = 30 + 24 = 54 and x = 960 − 98 = 862.
    EXPECT_EQ(panel.placedAt.back(), (Point{960 - 98, 30 + 24}));

    overlay.hide();
    displays.pointer = {-500, 5000}; // between or beyond the displays
    overlay.show("Lytter", true, std::nullopt, false);
    // A pointer outside every display falls back to the first display, giving the same 862, 54.
    EXPECT_EQ(panel.placedAt.back(), (Point{960 - 98, 30 + 24})) << "the main display";
}

TEST_F(OverlayTest, AnimatesOnlyWhileRecordingOrProcessing) {
    overlay.show("Lytter", true, std::nullopt, false);
    const int before = panel.renders;
    queue.advance(1.0);
    // A second of recording must give at least 29 frames, and the frame time must stay within one
    // frame interval of the queue's uptime.
    EXPECT_GE(panel.renders - before, 29);
    EXPECT_NEAR(panel.last.time, queue.uptime(), RecordingOverlay::frameInterval);

    overlay.show("Kopieret", false, "Hej", false);
    const int settled = panel.renders;
    queue.advance(1.0);
    EXPECT_EQ(panel.renders, settled);
    // Ready mode redraws nothing further and leaves no timer running.
    EXPECT_EQ(queue.activeTimers(), 0u);

    overlay.show("Lytter", true, std::nullopt, false);
    overlay.hide();
    EXPECT_EQ(queue.activeTimers(), 0u) << "hiding stops the animation";
}

TEST_F(OverlayTest, UpdateMovesTheMeterOnlyWhileRecording) {
    overlay.show("Lytter", true, std::nullopt, false);
    // 75.9 seconds shows as 1:15 in the accessible name, and the level reaches the panel
    // unchanged.
    overlay.update(true, 75.9, 0.6);
    EXPECT_DOUBLE_EQ(panel.last.level, 0.6);
    EXPECT_EQ(panel.last.accessibleName, "Optager · 1:15 · Escape annullerer");
    // Once update reports that recording has stopped, the meter keeps its last level.
    overlay.update(false, 80, 0.9);
    EXPECT_DOUBLE_EQ(panel.last.level, 0.6);
}

// The primary button does nothing while processing, pastes in ready mode and toggles while
// recording; close logs and hides the panel.
TEST_F(OverlayTest, ButtonsActByMode) {
    busy = true;
    overlay.show("Behandler", false, std::nullopt, false);
    panel.onPrimary();
    busy = false;
    overlay.show("Kopieret", false, "Hej", false);
    panel.onPrimary();
    overlay.show("Lytter", true, std::nullopt, false);
    panel.onPrimary();
    panel.onClose();
    EXPECT_EQ(log, (std::vector<std::string>{"paste", "toggle", "close"}));
    EXPECT_FALSE(panel.visible);
    // The output is the last transcript shown, and hiding does not clear it.
    EXPECT_EQ(overlay.output(), "Hej") << "hiding keeps the last text";
}

// Seconds are truncated, minutes do not wrap at 60, negative, NaN and infinite durations give
// 0:00, and huge values stop at 99999:59.
TEST(Elapsed, MinutesAndTwoDigitSecondsOfAnyDuration) {
    struct Case {
        double seconds;
        const char* text;
    };
    const std::vector<Case> cases = {
        {75.9, "1:15"},
        {0, "0:00"},
        {59.999, "0:59"},
        {3600, "60:00"},
        {-3, "0:00"},
        {std::nan(""), "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"},
        {1e300, "99999:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(elapsed(c.seconds), c.text) << c.seconds;
}

} // namespace
} // namespace kavo
