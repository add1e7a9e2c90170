/*
 * Checks PopoverPlacement::frame and PopoverPlacement::anchor on two side-by-side monitors whose
 * work areas leave out a panel. As the cases show, anchor takes the icon rectangle when it is
 * non-empty and lies on a monitor, and otherwise a 1 x 1 rectangle at the pointer. frame centres
 * the popover on that anchor, puts it 4 points below or above it, and clamps it into the work area
 * of the anchor's monitor. The expected origins are traced from those rules, and the last test
 * covers a popover larger than the free area.
 */
#include "app/PopoverPlacement.h"

#include <gtest/gtest.h>
#include <vector>

namespace kavo {
namespace {

using PopoverPlacement::Area;

// Two 1920 x 1080 monitors side by side; the left one has a 30-point panel
// at the bottom, the right one a 24-point panel at the top.
const std::vector<Area> desk = {
    {{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1050}}},
    {{{1920, 0}, {1920, 1080}}, {{1920, 24}, {1920, 1056}}},
};
// The same 320 x 480 in every case, so centring subtracts 160 from the anchor's centre x.
constexpr Size popover{320, 480};

TEST(PopoverPlacementTest, ThePopoverOpensBesideItsAnchorInsideTheMonitor) {
    struct Case {
        const char* name;
        Rect icon;
        Point pointer;
        Point origin;
    };
    // Bottom right: icon centre 1892 - 160 = 1732, whose right edge 2052 passes 1920, so x is
    // clamped to 1920 - 320 = 1600; top right: 2812 - 160 = 2652 and y = 24 + 4 = 28.
    const std::vector<Case> cases = {
        {"tray at the bottom right: above, clamped to the right edge",
         {{1880, 1053}, {24, 24}},
         {1890, 1060},
         {1600, 1053 - 4 - 480}},
        {"tray at the top: below, centred", {{2800, 0}, {24, 24}}, {2810, 10}, {2652, 28}},
        {"icon near the left edge: clamped right", {{4, 0}, {24, 24}}, {10, 10}, {0, 28}},
        {"icon near the right edge of the right monitor: clamped left",
         {{3810, 0}, {24, 24}},
         {3820, 10},
         {3520, 28}},
        {"no geometry: above the pointer, kept off the panel",
         {{0, 0}, {0, 0}},
         {1000, 1060},
         {840.5, 1050 - 480}},
        {"geometry on no monitor: the pointer", {{-500, -500}, {24, 24}}, {2500, 5}, {2340.5, 24}},
    };
    // With no usable icon the anchor is the pointer as a 1 x 1 rectangle: 1000.5 - 160 = 840.5,
    // and y = 1050 - 480 puts the bottom on the work area's edge, not on the panel.
    for (const auto& c : cases) {
        const Rect frame = PopoverPlacement::frame(c.icon, c.pointer, popover, desk);
        EXPECT_EQ(frame, (Rect{c.origin, popover})) << c.name;
    }
}

TEST(PopoverPlacementTest, TheAnchorIsTheIconOnlyWhenItLiesOnAMonitor) {
    struct Case {
        const char* name;
        Rect icon;
        Rect anchor;
    };
    const Point pointer{1900, 1070};
    // The fallback anchor, expected both for an empty icon and for one outside every monitor.
    const Rect atPointer{pointer, {1, 1}};
    const std::vector<Case> cases = {
        {"on the left monitor's panel", {{1880, 1053}, {24, 24}}, {{1880, 1053}, {24, 24}}},
        {"on the right monitor", {{3000, 2}, {22, 22}}, {{3000, 2}, {22, 22}}},
        {"empty", {{1880, 1053}, {0, 24}}, atPointer},
        {"beyond every monitor", {{4000, 0}, {24, 24}}, atPointer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PopoverPlacement::anchor(c.icon, pointer, desk), c.anchor) << c.name;
}

TEST(PopoverPlacementTest, APopoverLargerThanTheFreeAreaKeepsItsTopLeftOnScreen) {
    const std::vector<Area> small = {{{{0, 0}, {300, 400}}, {{0, 20}, {300, 380}}}};
    const Rect frame = PopoverPlacement::frame({{280, 0}, {20, 20}}, {290, 10}, popover, small);
    // A 300 x 380 work area starting at y 20 cannot hold 320 x 480, so the origin is pinned to the
    // work area's top-left and the overflow goes right and down.
    EXPECT_EQ(frame.origin, (Point{0, 20}));
}

} // namespace
} // namespace kavo
