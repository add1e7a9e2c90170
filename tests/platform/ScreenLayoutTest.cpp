// The arithmetic between X root coordinates and desktop space, on layouts
// like the test desktop's (two monitors side by side, none flagged primary)
// and the ones users have (a primary on the right, a taller second monitor).
#include "platform/linux/x11/ScreenLayout.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

namespace kavo {

void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.origin.x << ", " << rect.origin.y << ") " << rect.size.width << "x"
         << rect.size.height;
}
void PrintTo(const Screen& screen, std::ostream* out) {
    PrintTo(screen.frame, out);
    *out << " visible ";
    PrintTo(screen.visibleFrame, out);
}

namespace {

Rect rect(double x, double y, double width, double height) {
    return {{x, y}, {width, height}};
}

// Left 1920x1080 at the root's origin; right 2560x1440 beside it, flagged
// primary, so desktop space starts at its bottom-left and the left monitor
// sits at negative x and above the origin by their height difference.
const std::vector<ScreenLayout::Monitor> primaryOnTheRight = {
    {rect(0, 0, 1920, 1080), false},
    {rect(1920, 0, 2560, 1440), true},
};
const std::vector<ScreenLayout::Monitor> harness = {
    {rect(0, 0, 1920, 1080), false},
    {rect(1920, 0, 1920, 1080), false},
};

TEST(ScreenLayout, RootPointsFlipAroundThePrimarysBottomLeft) {
    struct Case {
        const char* name;
        std::vector<ScreenLayout::Monitor> monitors;
        Point root;
        Point desktop;
    };
    const Case cases[] = {
        {"first listed is primary, top-left", harness, {0, 0}, {0, 1080}},
        {"first listed, bottom-left pixel row", harness, {0, 1079}, {0, 1}},
        {"second monitor", harness, {2000, 100}, {2000, 980}},
        {"flagged primary, its own corner", primaryOnTheRight, {1920, 1440}, {0, 0}},
        {"left of the primary", primaryOnTheRight, {100, 40}, {-1820, 1400}},
        {"inside the primary", primaryOnTheRight, {3000, 1000}, {1080, 440}},
        {"no monitors: y flips at the origin", {}, {10, 20}, {10, -20}},
    };
    for (const Case& c : cases) {
        const Point p = ScreenLayout(c.monitors).toDesktop(c.root);
        EXPECT_EQ(p.x, c.desktop.x) << c.name;
        EXPECT_EQ(p.y, c.desktop.y) << c.name;
    }
}

TEST(ScreenLayout, ThePrimaryComesFirstAndTheRestKeepTheirOrder) {
    std::vector<ScreenLayout::Monitor> three = {
        {rect(0, 0, 100, 100), false},
        {rect(100, 0, 100, 100), false},
        {rect(200, 0, 100, 50), true},
    };
    const std::vector<Screen> screens = ScreenLayout(three).screens();
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0].frame, rect(0, 0, 100, 50));
    EXPECT_EQ(screens[1].frame, rect(-200, -50, 100, 100));
    EXPECT_EQ(screens[2].frame, rect(-100, -50, 100, 100));
}

TEST(ScreenLayout, VisibleFramesAreEachMonitorInsideTheWorkArea) {
    struct Case {
        const char* name;
        std::optional<Rect> workArea;
        Rect leftVisible, rightVisible;
    };
    const Case cases[] = {
        {"no work area", std::nullopt, rect(0, 0, 1920, 1080), rect(1920, 0, 1920, 1080)},
        // A bottom panel across both, as openbox reports trayer's strut.
        {"bottom panel", rect(0, 0, 3840, 1056), rect(0, 24, 1920, 1056),
         rect(1920, 24, 1920, 1056)},
        // A left dock and a top bar: only the monitors they touch shrink.
        {"left dock, top bar", rect(64, 30, 3776, 1050), rect(64, 0, 1856, 1050),
         rect(1920, 0, 1920, 1050)},
        // A work area of a window manager that knows only the left monitor
        // says nothing about the right one.
        {"misses the right monitor", rect(0, 0, 1920, 1000), rect(0, 80, 1920, 1000),
         rect(1920, 0, 1920, 1080)},
    };
    for (const Case& c : cases) {
        const std::vector<Screen> screens = ScreenLayout(harness, c.workArea).screens();
        ASSERT_EQ(screens.size(), 2u) << c.name;
        EXPECT_EQ(screens[0], (Screen{rect(0, 0, 1920, 1080), c.leftVisible})) << c.name;
        EXPECT_EQ(screens[1], (Screen{rect(1920, 0, 1920, 1080), c.rightVisible})) << c.name;
    }
}

TEST(ScreenLayout, WindowSpaceStartsAtThePrimarysTopLeft) {
    const ScreenLayout layout(primaryOnTheRight);
    EXPECT_EQ(layout.toWindow({1920, 0}), (Point{0, 0}));
    EXPECT_EQ(layout.toWindow({100, 40}), (Point{-1820, 40}));
    EXPECT_EQ(layout.fromWindow({-1820, 40}), (Point{100, 40}));
    EXPECT_EQ(ScreenLayout(harness).toWindow({2000, 100}), (Point{2000, 100}));
}

TEST(ScreenLayout, VisibleFramesFromTheStrutsFollowTheirMonitorsToDesktopSpace) {
    const std::vector<Screen> harnessScreens =
        ScreenLayout(harness, {rect(0, 0, 1920, 1056), rect(1920, 0, 1920, 1080)}).screens();
    ASSERT_EQ(harnessScreens.size(), 2u);
    EXPECT_EQ(harnessScreens[0].visibleFrame, rect(0, 24, 1920, 1056));
    EXPECT_EQ(harnessScreens[1].visibleFrame, rect(1920, 0, 1920, 1080));

    // The primary moves to the front with its own visible frame.
    const std::vector<Screen> screens =
        ScreenLayout(primaryOnTheRight, {rect(0, 0, 1920, 1050), rect(1920, 0, 2560, 1400)})
            .screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].visibleFrame, rect(0, 40, 2560, 1400));
    EXPECT_EQ(screens[1].visibleFrame, rect(-1920, 390, 1920, 1050));
}

TEST(ScreenLayout, IntersectionIsTheOverlapOrEmpty) {
    struct Case {
        Rect a, b;
        Rect overlap;
    };
    const Case cases[] = {
        {rect(0, 0, 10, 10), rect(5, 5, 10, 10), rect(5, 5, 5, 5)},
        {rect(0, 0, 10, 10), rect(2, 3, 4, 5), rect(2, 3, 4, 5)},
        {rect(0, 0, 10, 10), rect(10, 0, 10, 10), rect(0, 0, 0, 0)},
        {rect(4, 4, 10, 10), rect(-20, -20, 5, 5), rect(4, 4, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenLayout::intersection(c.a, c.b), c.overlap);
        EXPECT_EQ(ScreenLayout::intersection(c.b, c.a).isEmpty(), c.overlap.isEmpty());
    }
}

} // namespace
} // namespace kavo
