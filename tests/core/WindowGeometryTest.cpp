/*
 * Checks window geometry against hand-worked cases: flipping a desktop frame around the primary
 * display's top, shrinking and centring a window on a target, and judging whether a window already
 * sits on its target, then that a placed window counts as on target.
 */
#include "core/WindowGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavo {
namespace {

Rect rect(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }

TEST(WindowGeometry, AccessibilityFrameFlipsAroundThePrimaryTop) {
    struct Case {
        const char* what;
        Rect desktop;
        double primaryTop;
        Rect expected;
    };
    // Each case gives y = primaryTop - (y + height): 1080 - (70 + 985) = 25.
    const std::vector<Case> cases = {
        {"the primary display itself", rect(0, 0, 1920, 1080), 1080, rect(0, 0, 1920, 1080)},
        {"visible frame above a bottom panel", rect(0, 70, 1920, 985), 1080, rect(0, 25, 1920, 985)},
        {"a shorter display to the right", rect(1920, 0, 1280, 1024), 1080, rect(1920, 56, 1280, 1024)},
        {"a display above the primary", rect(0, 1080, 2560, 1440), 1080, rect(0, -1440, 2560, 1440)},
        {"a display below the primary", rect(-100, -900, 1600, 900), 1080, rect(-100, 1080, 1600, 900)},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowGeometry::accessibilityFrame(c.desktop, c.primaryTop), c.expected) << c.what;
}

TEST(WindowGeometry, PlacementShrinksToTheTargetAndCentres) {
    struct Case {
        const char* what;
        Rect window;
        Rect target;
        Rect expected;
    };
    // The window shrinks to the target each way and is centred: 800 by 600 in 1920 by 1055 at x
    // 1920 gives 1920 + 560 = 2480, y 25 + 227.5 = 252.5.
    const std::vector<Case> cases = {
        {"larger window fills the target", rect(0, 0, 3000, 2000), rect(1920, 25, 1920, 1055),
         rect(1920, 25, 1920, 1055)},
        {"smaller window keeps its size", rect(100, 100, 800, 600), rect(1920, 25, 1920, 1055),
         rect(2480, 252.5, 800, 600)},
        {"wider but shorter", rect(0, 0, 2500, 400), rect(1920, 0, 1920, 1080), rect(1920, 340, 1920, 400)},
        {"target left of and above the primary", rect(0, 0, 400, 300), rect(-1280, -1024, 1280, 1024),
         rect(-840, -662, 400, 300)},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowGeometry::placement(c.window, c.target), c.expected) << c.what;
}

TEST(WindowGeometry, AlreadyOnTargetNeedsTheCentreAndEightyPercentEachWay) {
    const Rect target = rect(0, 0, 1000, 1000);
    struct Case {
        const char* what;
        Rect window;
        bool onTarget;
    };
    // The cases need the centre inside the target, its far edge excluded, and an overlap of at
    // least 80 % of the smaller of window and target each way: rect(200, 0, 1000, 500) overlaps
    // 800 of 1000, while the 4000-wide window only needs the target's full 1000.
    const std::vector<Case> cases = {
        {"wholly inside", rect(100, 100, 400, 400), true},
        {"covering the whole target", rect(-500, -500, 2000, 2000), true},
        {"exactly 80 % of the width inside", rect(200, 0, 1000, 500), true},
        {"70 % of the width inside", rect(300, 0, 1000, 500), false},
        {"80 % of the height inside", rect(0, -80, 400, 400), true},
        {"just under 80 % of the height", rect(0, -81, 400, 400), false},
        {"small window 75 % inside", rect(-100, 0, 400, 400), false},
        {"wide window, centre on the far edge", rect(-1000, 0, 4000, 1000), false},
        {"wide window, centre just inside", rect(-1001, 0, 4000, 1000), true},
        {"centre past the target", rect(1500, 0, 400, 400), false},
        {"on another display", rect(1920, 0, 800, 600), false},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowGeometry::alreadyOnTarget(c.window, target), c.onTarget) << c.what;
}

TEST(WindowGeometry, APlacedWindowCountsAsOnTarget) {
    const Rect target = rect(1920, 25, 1920, 1055);
    // The last window is one point short of the target each way.
    for (Rect window : {rect(0, 0, 3000, 2000), rect(10, 10, 300, 200), rect(-50, 40, 1919, 1054)})
        EXPECT_TRUE(WindowGeometry::alreadyOnTarget(WindowGeometry::placement(window, target), target));
}

} // namespace
} // namespace kavo
