/*
 * Checks CursorGlow over a fake glow view, displays, desktop and main queue. pulse() and preview()
 * show the glow and set a hide deadline. A 60 Hz tick timer moves the window after the pointer and
 * hides it once the deadline has passed. The desktop's reduce-motion flag turns breathing off, and
 * colour reaches the view once a window exists. Hiding happens only on a tick, so expected hide
 * times add one tick to the deadline.
 */
#include "trakko/CursorGlow.h"

#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeDisplays.h"
#include "platform/fake/FakeMainQueue.h"
#include "tests/trakko/FakeFeedbackViews.h"
#include "trakko/GlowView.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace kavo {

// Lets gtest print a Point in failure messages; it sits in namespace kavo so argument-dependent
// lookup finds it.
void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

using testing::FakeGlowView;

struct Fixture {
    FakeGlowView view;
    FakeDisplays displays;
    FakeDesktop desktop;
    FakeMainQueue queue;
    std::unique_ptr<CursorGlow> glow = std::make_unique<CursorGlow>(view, displays, desktop, queue);

    Fixture() {
        // One 1920x1080 display at the origin, with the pointer at (500, 400).
        displays.all = {{{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1080}}}};
        displays.pointer = {500, 400};
    }
};

// The tick period implied by the move count below.
constexpr double tick = 1.0 / 60;

// The deadline is 0.12 s after the last pulse. At 0.11 s the glow is still shown; at 0.12 s plus
// one tick it is hidden. Repeated pulses reuse the window.
TEST(CursorGlow, PulsesPushTheDeadlineAndTheGlowGoesShortlyAfterTheLast) {
    Fixture f;
    f.glow->pulse();
    EXPECT_TRUE(f.glow->isVisible());
    EXPECT_TRUE(f.view.onScreen);
    for (int i = 0; i < 5; ++i) {
        f.queue.advance(0.1);
        f.glow->pulse();
    }
    EXPECT_EQ(f.view.makes, 1) << "made once";
    f.queue.advance(0.11);
    EXPECT_TRUE(f.glow->isVisible()) << "0.11 s after the last pulse";
    EXPECT_TRUE(f.view.onScreen);
    f.queue.advance(0.01 + tick);
    EXPECT_FALSE(f.glow->isVisible()) << "gone at the first tick from 0.12 s on";
    EXPECT_FALSE(f.view.onScreen);
    EXPECT_EQ(f.view.hides, 1);
}

// A preview lasts 2 s plus up to one tick. A pulse ends the preview and replaces its deadline with
// the pulse's 0.12 s.
TEST(CursorGlow, APreviewLastsTwoSecondsAndAPulseEndsIt) {
    Fixture f;
    f.glow->preview();
    EXPECT_TRUE(f.glow->isPreviewing());
    f.queue.advance(1.95);
    EXPECT_TRUE(f.glow->isVisible());
    EXPECT_TRUE(f.glow->isPreviewing());
    f.queue.advance(0.05 + tick);
    EXPECT_FALSE(f.glow->isVisible());
    EXPECT_FALSE(f.glow->isPreviewing());

    f.glow->preview();
    f.glow->pulse();
    EXPECT_FALSE(f.glow->isPreviewing());
    f.queue.advance(0.12 + tick);
    EXPECT_FALSE(f.glow->isVisible()) << "the pulse's deadline replaced the preview's";
}

TEST(CursorGlow, BreathesUnlessTheDesktopAsksForLessMotion) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "animate");
        Fixture f;
        f.desktop.motionReduced = reduced;
        f.glow->pulse();
        EXPECT_EQ(f.view.breathing, !reduced);
    }
}

// One timer however often the glow is shown; it stops on hide() and on the deadline. A second
// hide() leaves the view alone.
TEST(CursorGlow, TheTickTimerRunsOnlyWhileTheGlowIsShown) {
    Fixture f;
    EXPECT_EQ(f.queue.activeTimers(), 0u);
    f.glow->pulse();
    f.glow->pulse();
    f.glow->preview();
    EXPECT_EQ(f.queue.activeTimers(), 1u) << "one timer however often it is shown";
    f.glow->hide();
    EXPECT_EQ(f.queue.activeTimers(), 0u);
    EXPECT_FALSE(f.glow->isPreviewing());
    f.glow->hide();
    EXPECT_EQ(f.view.hides, 1) << "hiding a hidden glow leaves the window alone";
    f.glow->pulse();
    f.queue.advance(1.0);
    EXPECT_EQ(f.queue.activeTimers(), 0u) << "stopped by the deadline too";
    const std::size_t moves = f.view.moves.size();
    f.queue.advance(1.0);
    EXPECT_EQ(f.view.moves.size(), moves) << "nothing runs while hidden";
}

// The window sits 27 left and 38 above the pointer: (500, 400) gives (473, 362), and (1900.5, 12)
// gives (1873.5, -26), unclamped to the screen. Ten further ticks in 10.5 ticks of time bring the
// moves to 12.
TEST(CursorGlow, FollowsThePointerWithTheHaloJustBelowRightOfTheTip) {
    Fixture f;
    f.glow->preview();
    ASSERT_EQ(f.view.moves.size(), 1u) << "placed before it is shown";
    EXPECT_EQ(f.view.moves.back(), (Point{473, 362}));
    f.displays.pointer = {1900.5, 12};
    f.queue.advance(tick);
    ASSERT_EQ(f.view.moves.size(), 2u);
    EXPECT_EQ(f.view.moves.back(), (Point{1873.5, -26}));
    f.queue.advance(10.5 * tick);
    EXPECT_EQ(f.view.moves.size(), 12u) << "sixty times a second";
}

// A colour set before any window exists is stored and applied when the window is made; later
// colours go to it at once.
TEST(CursorGlow, ColourGoesToTheWindowOnceThereIsOne) {
    Fixture f;
    EXPECT_EQ(f.glow->color(), (GlowColor{1.0, 122.0 / 255, 26.0 / 255, 1.0}));
    const GlowColor blue{0.1, 0.4, 1.0, 1.0};
    f.glow->setColor(blue);
    EXPECT_FALSE(f.view.color) << "no window yet";
    f.glow->pulse();
    EXPECT_EQ(f.view.color, blue);
    const GlowColor green{0.2, 0.9, 0.3, 0.8};
    f.glow->setColor(green);
    EXPECT_EQ(f.view.color, green) << "recoloured at once";
    EXPECT_EQ(f.glow->color(), green);
}

// When no window can be made, nothing shows, no timer starts and nothing moves. makes counts both
// attempts, so the next show tries again.
TEST(CursorGlow, WithoutAWindowNothingIsShownAndTheNextShowTriesAgain) {
    Fixture f;
    f.view.canMake = false;
    f.glow->pulse();
    EXPECT_FALSE(f.glow->isVisible());
    EXPECT_FALSE(f.view.onScreen);
    EXPECT_EQ(f.queue.activeTimers(), 0u);
    EXPECT_TRUE(f.view.moves.empty());
    f.view.canMake = true;
    f.glow->pulse();
    EXPECT_TRUE(f.glow->isVisible());
    EXPECT_EQ(f.view.makes, 2);
}

// A tick already scheduled when the glow is destroyed must not move the view.
TEST(CursorGlow, ATickDueAfterTheGlowIsGoneDoesNothing) {
    Fixture f;
    f.glow->preview();
    f.glow.reset();
    const std::size_t moves = f.view.moves.size();
    f.queue.advance(0.5);
    EXPECT_EQ(f.view.moves.size(), moves);
}

} // namespace
} // namespace kavo
