// What panels and docks leave of each monitor, from their struts, on the
// test desktop's layout (trayer's narrow strut on the left monitor) and on
// the ones users have: panels on both monitors, monitors of mixed heights
// or stacked, and the older whole-edge strut.
#include "platform/linux/x11/StrutFrames.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace kavo {

// Shared with the ScreenLayout tests of the same program.
void PrintTo(const Rect& rect, std::ostream* out);

namespace {

Rect rect(double x, double y, double width, double height) {
    return {{x, y}, {width, height}};
}

Strut bottom(double thickness, double startX, double endX) {
    Strut strut;
    strut.bottom = thickness;
    strut.bottomStartX = startX;
    strut.bottomEndX = endX;
    return strut;
}
Strut top(double thickness, double startX, double endX) {
    Strut strut;
    strut.top = thickness;
    strut.topStartX = startX;
    strut.topEndX = endX;
    return strut;
}
Strut right(double thickness, double startY, double endY) {
    Strut strut;
    strut.right = thickness;
    strut.rightStartY = startY;
    strut.rightEndY = endY;
    return strut;
}

const std::vector<Rect> sideBySide = {rect(0, 0, 1920, 1080), rect(1920, 0, 1920, 1080)};

TEST(StrutFrames, EachStrutTakesOnlyFromTheMonitorsItReaches) {
    struct Case {
        const char* name;
        std::vector<Rect> monitors;
        double rootWidth, rootHeight;
        std::vector<Strut> struts;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {"no panels", sideBySide, 3840, 1080, {}, sideBySide},
        // trayer on the test desktop: 24 high, two pixels wide at the
        // left monitor's right edge.
        {"narrow tray at the left monitor's bottom",
         sideBySide,
         3840,
         1080,
         {bottom(24, 1918, 1919)},
         {rect(0, 0, 1920, 1056), rect(1920, 0, 1920, 1080)}},
        {"bottom panel on the right monitor",
         sideBySide,
         3840,
         1080,
         {bottom(30, 1920, 3839)},
         {rect(0, 0, 1920, 1080), rect(1920, 0, 1920, 1050)}},
        {"panels on both, top left and bottom right",
         sideBySide,
         3840,
         1080,
         {top(24, 0, 1919), bottom(40, 1920, 3839)},
         {rect(0, 24, 1920, 1056), rect(1920, 0, 1920, 1040)}},
        {"two panels on one edge: the thicker wins",
         sideBySide,
         3840,
         1080,
         {bottom(24, 0, 1919), bottom(48, 0, 1919)},
         {rect(0, 0, 1920, 1032), rect(1920, 0, 1920, 1080)}},
        // The right monitor is 120 shorter: its 30-high bottom panel lies
        // 150 above the root's bottom edge and reaches only that monitor.
        {"mixed heights, panel at the shorter one's bottom",
         {rect(0, 0, 1920, 1200), rect(1920, 0, 1920, 1080)},
         3840,
         1200,
         {bottom(150, 1920, 3839)},
         {rect(0, 0, 1920, 1200), rect(1920, 0, 1920, 1050)}},
        {"mixed heights, panel at the taller one's bottom",
         {rect(0, 0, 1920, 1200), rect(1920, 0, 1920, 1080)},
         3840,
         1200,
         {bottom(30, 0, 1919)},
         {rect(0, 0, 1920, 1170), rect(1920, 0, 1920, 1080)}},
        {"dock along the right edge of the right monitor",
         sideBySide,
         3840,
         1080,
         {right(64, 0, 1079)},
         {rect(0, 0, 1920, 1080), rect(1920, 0, 1856, 1080)}},
        {"stacked monitors, a full-width panel at the very bottom",
         {rect(0, 0, 1920, 1080), rect(0, 1080, 1920, 1080)},
         1920,
         2160,
         {bottom(24, 0, 1919), top(30, 0, 1919)},
         {rect(0, 30, 1920, 1050), rect(0, 1080, 1920, 1056)}},
        {"a strut over a whole monitor leaves it whole",
         sideBySide,
         3840,
         1080,
         {top(1080, 1920, 3839)},
         sideBySide},
        {"an empty stretch covers nothing",
         sideBySide,
         3840,
         1080,
         {bottom(24, 100, 50)},
         sideBySide},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strutFrames(c.monitors, c.struts, c.rootWidth, c.rootHeight), c.expected)
            << c.name;
}

TEST(StrutFrames, TheOlderStrutCoversWholeEdges) {
    const std::vector<std::uint32_t> partial = {0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 1918, 1919};
    const std::vector<std::uint32_t> whole = {48, 0, 0, 24};
    const std::vector<std::uint32_t> broken = {48, 0, 0};

    EXPECT_EQ(Strut::fromCardinals(partial, 3840, 1080), bottom(24, 1918, 1919));
    ASSERT_TRUE(Strut::fromCardinals(whole, 3840, 1080));
    EXPECT_EQ(strutFrames(sideBySide, {*Strut::fromCardinals(whole, 3840, 1080)}, 3840, 1080),
              (std::vector<Rect>{rect(48, 0, 1872, 1056), rect(1920, 0, 1920, 1056)}));
    EXPECT_FALSE(Strut::fromCardinals(broken, 3840, 1080));
}

} // namespace
} // namespace kavo
