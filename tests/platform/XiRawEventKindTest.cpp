// Raw XInput 2 events as pointer event kinds, smooth scrolling included,
// which XTest cannot make on the test desktop.
#include "platform/linux/x11/XiRawEventKind.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace kavo {
namespace {

using Kind = PointerEvent::Kind;

// The mask is the XInput 2 valuator bitmask, where axis n is bit n%8 of byte n/8 and axes 0 and 1
// are x and y. Any x or y bit makes a move even with a wheel axis set. Other bits alone, like {0,
// 0b1} for axis 8, make a scroll. An empty or all-zero mask counts as a move.
TEST(XiRawEventKind, MotionIsAMoveWhenXOrYMovedAndAScrollWhenOnlyOtherAxesDid) {
    struct Case {
        const char* name;
        std::vector<unsigned char> mask;
        Kind kind;
    };
    const Case cases[] = {
        {"x and y", {0b11}, Kind::moved},
        {"x only", {0b01}, Kind::moved},
        {"y only", {0b10}, Kind::moved},
        {"x with the wheel", {0b101}, Kind::moved},
        {"vertical wheel", {0b100}, Kind::scroll},
        {"horizontal wheel", {0b1000}, Kind::scroll},
        {"an axis in the second byte", {0, 0b1}, Kind::scroll},
        {"no axis", {0, 0}, Kind::moved},
        {"empty mask", {}, Kind::moved},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XiRawEventKind::ofMotion(c.mask), c.kind) << c.name;
}

// Buttons 4 to 7 are the X wheel buttons, vertical then horizontal, and give scroll. All other
// buttons give button, including 8 and 9. Wheel presses flagged as emulated give nullopt, so a
// scroll already reported through the valuators is not counted twice.
TEST(XiRawEventKind, WheelButtonsScrollOtherButtonsPressAndEmulatedOnesAreDropped) {
    struct Case {
        int button;
        bool emulated;
        std::optional<Kind> kind;
    };
    const Case cases[] = {
        {1, false, Kind::button}, {2, false, Kind::button}, {3, false, Kind::button},
        {4, false, Kind::scroll}, {5, false, Kind::scroll}, {6, false, Kind::scroll},
        {7, false, Kind::scroll}, {8, false, Kind::button}, {9, false, Kind::button},
        {4, true, std::nullopt},  {6, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XiRawEventKind::ofButtonPress(c.button, c.emulated), c.kind)
            << "button " << c.button << (c.emulated ? " emulated" : "");
}

} // namespace
} // namespace kavo
