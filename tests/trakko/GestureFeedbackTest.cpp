/*
 * Tests GestureFeedback, which puts a toast on the screen under the pointer, keeps it up until
 * three seconds after the last show, and swaps it out when the content changes. Each Fixture
 * connects the feedback to a fake toast view, fake displays, fake own windows and a fake main
 * queue. Calling advance on the queue fires the dismissal timers, so tests can check timing
 * without real waiting. The cases cover where the toast goes and how wide it is, what it shows,
 * the eye text in each language, a restarted timer, replacement, hide, and timers that fire after
 * the feedback is destroyed.
 */
#include "trakko/GestureFeedback.h"

#include "core/AppLanguage.h"
#include "platform/fake/FakeDisplays.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeOwnWindows.h"
#include "tests/trakko/FakeFeedbackViews.h"
#include "trakko/ToastView.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

using testing::FakeToastView;

// The primary display with a 40-point panel at its bottom; a second one to
// its right, smaller, with the free area not starting at its frame's edge.
const Screen primary{{{0, 0}, {1920, 1080}}, {{0, 40}, {1920, 1016}}};
// The toast is centred in the free area, not the frame. On this screen: 1950 + (1500 − 136) / 2 =
// 2632. On the primary: (1920 − 136) / 2 = 892, and y = 40 + 20 = 60, which keeps the toast 20
// points above the bottom of the free area.
const Screen second{{{1920, 0}, {1600, 900}}, {{1950, 0}, {1500, 870}}};

struct Fixture {
    FakeToastView view;
    FakeDisplays displays;
    FakeOwnWindows own;
    FakeMainQueue queue;
    // The feedback is declared after the view, displays, own windows and queue, so all four exist
    // when it is constructed. Because it sits behind a unique_ptr, a test can destroy it early.
    std::unique_ptr<GestureFeedback> feedback =
        std::make_unique<GestureFeedback>(view, displays, own, queue);

    Fixture() {
        displays.all = {primary, second};
        // The pointer starts on the primary unless a case moves it.
        displays.pointer = {500, 500};
    }
};

Screen narrow(double width) {
    return {{{0, 0}, {width, 600}}, {{0, 0}, {width, 600}}};
}

TEST(GestureFeedback, PlacesTheToastAtTheBottomMiddleOfTheScreenUnderThePointer) {
    struct Case {
        std::vector<Screen> screens;
        Point pointer;
        double labelWidth;
        std::optional<FeedbackVisibility> visibility;
        bool recordingPanel;
        std::optional<Rect> frame;
        const char* label;
    };
    const std::vector<Screen> both{primary, second};
    const std::optional<FeedbackVisibility> eye = FeedbackVisibility::shown;
    const std::optional<FeedbackVisibility> noEye;
    // Every toast is 48 high; only x, y and width change from case to case.
    const auto toast = [](double x, double y, double width) {
        return std::optional<Rect>(Rect{{x, y}, {width, 48}});
    };
    // The widths fit these numbers. A label 40 wide is raised to the 136 minimum. The eye adds 34
    // (40 + 66 + 34 = 140). A label 150 wide gives 150 + 66 = 216. The width is capped at 360, and
    // also at the free width minus 32. The recording capsule lifts the toast 66 points. The
    // screen's edges count as inside it, and a pointer outside every screen picks the first one.
    // Below 1 point of width, nothing is shown.
    const std::vector<Case> cases = {
        {both, {500, 500}, 40, noEye, false, toast(892, 60, 136), "short name: 136 wide"},
        {both, {500, 500}, 40, eye, false, toast(890, 60, 140), "the eye needs 34 more"},
        {both, {500, 500}, 150, noEye, false, toast(852, 60, 216), "natural width"},
        {both, {500, 500}, 600, eye, false, toast(780, 60, 360), "long name: 360 wide"},
        {both, {500, 500}, 40, noEye, true, toast(892, 126, 136), "above the recording capsule"},
        {both, {2500, 800}, 40, noEye, false, toast(2632, 20, 136), "pointer on the second"},
        {both, {1920, 10}, 40, noEye, false, toast(2632, 20, 136), "on the second's left edge"},
        {both, {2500, 900}, 40, noEye, false, toast(2632, 20, 136), "on the second's top row"},
        {both, {-300, 2000}, 40, noEye, false, toast(892, 60, 136), "outside all: the primary"},
        {{narrow(300)}, {10, 10}, 600, noEye, false, toast(16, 20, 268), "32 kept free"},
        {{narrow(150)}, {10, 10}, 40, noEye, false, toast(16, 20, 118), "the screen beats 136"},
        {{narrow(100)}, {10, 10}, 40, noEye, false, toast(16, 20, 68), "visible width 100"},
        {{narrow(33)}, {10, 10}, 40, noEye, false, toast(16, 20, 1), "the narrowest toast"},
        {{narrow(32.5)}, {10, 10}, 40, noEye, false, std::nullopt, "under 33: no toast"},
        {{}, {10, 10}, 40, noEye, false, std::nullopt, "no display: no toast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh fixture for each case keeps toasts and timers from earlier cases from carrying
        // over.
        Fixture f;
        f.displays.all = c.screens;
        f.displays.pointer = c.pointer;
        f.own.recordingPanel = c.recordingPanel;
        // Only "Mail" gets a measured width; any other title measures 40.
        f.view.widths["Mail"] = c.labelWidth;

        f.feedback->show("Mail", {}, c.visibility);

        if (!c.frame) {
            EXPECT_TRUE(f.view.shown.empty());
            EXPECT_FALSE(f.feedback->isShowing());
            // A toast that was never shown must not leave a dismissal timer behind.
            EXPECT_EQ(f.queue.activeTimers(), 0u) << "nothing left to take away";
            continue;
        }
        ASSERT_EQ(f.view.shown.size(), 1u);
        EXPECT_EQ(f.view.shown[0].frame, *c.frame);
        EXPECT_TRUE(f.feedback->isShowing());
    }
}

TEST(GestureFeedback, TheToastCarriesItsTitleIconAndWhatTheEyeSays) {
    Fixture f;
    const AppIcon mail{"org.gnome.Evolution", ""};
    f.feedback->show("Evolution", mail, FeedbackVisibility::hidden);
    ASSERT_TRUE(f.view.onScreen);
    const ToastLayout& toast = *f.view.onScreen;
    EXPECT_EQ(toast.title, "Evolution");
    EXPECT_EQ(toast.icon, mail);
    EXPECT_EQ(toast.visibility, FeedbackVisibility::hidden);
    // The eye text is built by the static eyeDescription in the current language, and the same
    // string names the window.
    const std::string said = GestureFeedback::eyeDescription(FeedbackVisibility::hidden,
                                                             "Evolution", AppLanguage::current());
    EXPECT_EQ(toast.eyeDescription, said);
    EXPECT_EQ(toast.windowTitle, said) << "the window is named like the eye";

    // With no visibility there is no eye text, and the window is named after the title.
    f.feedback->show("Ryd op", {}, std::nullopt);
    ASSERT_TRUE(f.view.onScreen);
    EXPECT_EQ(f.view.onScreen->windowTitle, "Ryd op");
    EXPECT_EQ(f.view.onScreen->eyeDescription, "");
    EXPECT_TRUE(f.view.onScreen->icon.isEmpty()) << "the view draws the cursor arrow";
}

TEST(GestureFeedback, TheEyeIsDescribedInTheInterfaceLanguage) {
    struct Case {
        FeedbackVisibility visibility;
        AppLanguage language;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {FeedbackVisibility::shown, AppLanguage::danish, "Viser Tekstredigering"},
        {FeedbackVisibility::shown, AppLanguage::english, "Showing Tekstredigering"},
        {FeedbackVisibility::hidden, AppLanguage::danish, "Skjuler Tekstredigering"},
        {FeedbackVisibility::hidden, AppLanguage::english, "Hiding Tekstredigering"},
    };
    // Only the verb is translated; the app name passes through unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(GestureFeedback::eyeDescription(c.visibility, "Tekstredigering", c.language),
                  c.expected);
}

// Timeline: shown at 0, shown again at 2.0, still up at 4.75, gone at 5.0. That is three seconds
// after the second show, not the first.
TEST(GestureFeedback, TheSameToastAgainStaysUpAndGoesThreeSecondsAfterTheLastShow) {
    Fixture f;
    f.feedback->show("Mail", {}, FeedbackVisibility::shown);
    f.queue.advance(2.0);
    // Another icon does not count as other content.
    f.feedback->show("Mail", {"mail-client", ""}, FeedbackVisibility::shown);
    EXPECT_EQ(f.view.shown.size(), 1u) << "left on screen, not rebuilt";
    EXPECT_EQ(f.view.hides, 0);
    // The restart replaces the pending timer instead of adding a second one.
    EXPECT_EQ(f.queue.activeTimers(), 1u) << "one dismissal, restarted";

    f.queue.advance(2.75);
    EXPECT_TRUE(f.feedback->isShowing()) << "4.75 s after the first show, 2.75 after the last";
    f.queue.advance(0.25);
    EXPECT_FALSE(f.feedback->isShowing());
    EXPECT_EQ(f.view.hides, 1);
    EXPECT_FALSE(f.view.onScreen);
}

TEST(GestureFeedback, OtherContentReplacesTheToast) {
    struct Case {
        const char* label;
        std::string title;
        std::optional<FeedbackVisibility> visibility;
    };
    // A change in either visibility or title counts as new content; a change of icon does not.
    const std::vector<Case> cases = {
        {"other visibility", "Mail", FeedbackVisibility::hidden},
        {"no visibility", "Mail", std::nullopt},
        {"other title", "Kalender", FeedbackVisibility::shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Fixture f;
        f.feedback->show("Mail", {}, FeedbackVisibility::shown);
        f.queue.advance(1.0);
        f.feedback->show(c.title, {}, c.visibility);
        ASSERT_EQ(f.view.shown.size(), 2u);
        // The old toast is hidden before the new one is shown, so the view sees one hide and then
        // a second show.
        EXPECT_EQ(f.view.hides, 1) << "the old toast went first";
        ASSERT_TRUE(f.view.onScreen);
        EXPECT_EQ(f.view.onScreen->title, c.title);
        EXPECT_EQ(f.view.onScreen->visibility, c.visibility);
        f.queue.advance(2.5);
        EXPECT_TRUE(f.feedback->isShowing()) << "the new toast has its own 3 s";
        f.queue.advance(0.5);
        EXPECT_FALSE(f.feedback->isShowing());
    }
}

// Hiding clears what is on screen and cancels the timer, so the same content is shown again rather
// than kept.
TEST(GestureFeedback, AfterHideTheSameToastIsBuiltAgain) {
    Fixture f;
    f.feedback->show("Mail", {}, std::nullopt);
    f.feedback->hide();
    EXPECT_FALSE(f.feedback->isShowing());
    EXPECT_EQ(f.queue.activeTimers(), 0u);
    f.feedback->show("Mail", {}, std::nullopt);
    EXPECT_EQ(f.view.shown.size(), 2u);
    EXPECT_TRUE(f.view.onScreen);
}

// A show that finds no screen still removes the old toast and its timer. The later "Mail" show is
// rebuilt, because nothing that matches it is left on screen.
TEST(GestureFeedback, WhenTheScreensGoAwayTheOldToastGoesWithThem) {
    Fixture f;
    f.feedback->show("Mail", {}, std::nullopt);
    f.displays.all.clear();
    f.feedback->show("Kalender", {}, std::nullopt);
    EXPECT_FALSE(f.feedback->isShowing());
    EXPECT_FALSE(f.view.onScreen);
    EXPECT_EQ(f.queue.activeTimers(), 0u);
    f.displays.all = {primary};
    f.feedback->show("Mail", {}, std::nullopt);
    EXPECT_EQ(f.view.shown.size(), 2u) << "nothing on screen to keep";
}

// Neither destroying the feedback nor the timer that fires later calls hide on the view.
TEST(GestureFeedback, ADismissalDueAfterTheFeedbackIsGoneDoesNothing) {
    Fixture f;
    f.feedback->show("Mail", {}, std::nullopt);
    f.feedback.reset();
    f.queue.advance(5.0);
    EXPECT_EQ(f.view.hides, 0);
}

} // namespace
} // namespace kavo
