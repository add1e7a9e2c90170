// The keysym classification and the modifier map, on the maps the X server
// of the test desktop has for the us and dk layouts.
#include "platform/linux/x11/ModifierMap.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace kavo {
namespace {

using namespace Modifier;

// flagOfKeysym gives a bit only to Shift, Control, Alt-like and Super-like keysyms. Lock keys and
// ISO_Level5_Shift get 0 even though X treats them as modifiers.
TEST(ModifierMap, KeysymsOfTheFourModifiersAndNothingElseGiveABit) {
    struct Case {
        std::uint32_t keysym;
        ModifierFlags flag;
    };
    const Case cases[] = {
        {XK_Shift_L, shift},
        {XK_Shift_R, shift},
        {XK_Control_L, control},
        {XK_Control_R, control},
        {XK_Alt_L, option},
        {XK_Alt_R, option},
        {XK_Meta_L, option},
        {XK_ISO_Level3_Shift, option},
        {XK_Mode_switch, option},
        {XK_Super_L, command},
        {XK_Super_R, command},
        {XK_Hyper_L, command},
        {XK_Caps_Lock, 0},
        {XK_Shift_Lock, 0},
        {XK_Num_Lock, 0},
        {XK_ISO_Level5_Shift, 0},
        {XK_v, 0},
        {XK_Escape, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModifierMap::flagOfKeysym(c.keysym), c.flag) << std::hex << c.keysym;
}

// The eight X core modifier state bits: Shift, Lock, Control, and Mod1 to Mod5.
constexpr unsigned shiftMask = 1, lockMask = 2, controlMask = 4, mod1 = 8, mod2 = 16, mod3 = 32,
                   mod4 = 64, mod5 = 128;

// Keys of Xvfb's keymap with the us layout (xmodmap -pm, -pke).
std::vector<ModifierKey> usKeys() {
    // Each row is an X key code, the keysym it types, and the state mask the modifier mapping puts
    // it on, with 0 for keys on no mask.
    return {
        {50, XK_Shift_L, shiftMask},
        {62, XK_Shift_R, shiftMask},
        {66, XK_Caps_Lock, lockMask},
        {37, XK_Control_L, controlMask},
        {105, XK_Control_R, controlMask},
        {64, XK_Alt_L, mod1},
        {108, XK_Alt_R, mod1},
        {205, XK_Meta_L, mod1},
        {77, XK_Num_Lock, mod2},
        {133, XK_Super_L, mod4},
        {134, XK_Super_R, mod4},
        {206, XK_Super_L, mod4},
        {207, XK_Hyper_L, mod4},
        {92, XK_ISO_Level3_Shift, mod5},
        {203, XK_Mode_switch, mod5},
        {55, XK_v, 0},
        {9, XK_Escape, 0},
    };
}

TEST(ModifierMap, TellsModifierKeysAndTheirBits) {
    const ModifierMap map(usKeys());
    EXPECT_EQ(map.modifierKey(64), option);
    EXPECT_EQ(map.modifierKey(108), option);
    EXPECT_EQ(map.modifierKey(37), control);
    EXPECT_EQ(map.modifierKey(105), control);
    EXPECT_EQ(map.modifierKey(133), command);
    // A key with no flag still counts as a modifier key when it sits on the Lock mask, as Caps
    // Lock does. Num Lock on Mod2 does not count.
    EXPECT_EQ(map.modifierKey(66), ModifierFlags{0}) << "Caps Lock: a modifier key, no bit";
    EXPECT_EQ(map.modifierKey(77), std::nullopt) << "Num Lock is an ordinary key";
    EXPECT_EQ(map.modifierKey(55), std::nullopt) << "V";

    // The flags of a set of keys are the union of each key's flag. Keys 66, 77 and 55 add nothing,
    // which leaves Control and Option.
    EXPECT_EQ(map.flagsOfKeys(std::set<unsigned>{37, 64, 66, 77, 55}), control | option);
    EXPECT_EQ(map.flagsOfKeys(std::set<unsigned>{}), ModifierFlags{0});
}

TEST(ModifierMap, StateBitsMapThroughTheKeysOnThem) {
    const ModifierMap map(usKeys());
    constexpr unsigned shiftMask = 1, lockMask = 2, controlMask = 4, mod1 = 8, mod2 = 16, mod3 = 32,
                       mod4 = 64, mod5 = 128;
    // A state bit maps through the keys on it. Lock and Mod2 hold only flagless keys, and Mod3
    // holds no key at all, so each gives 0.
    EXPECT_EQ(map.flagsOfState(lockMask | mod2), ModifierFlags{0}) << "Caps Lock, Num Lock";
    EXPECT_EQ(map.flagsOfState(mod3), ModifierFlags{0}) << "no key on it";
    EXPECT_EQ(map.flagsOfState(mod1 | controlMask), option | control);
    // Mod5 holds ISO_Level3_Shift and Mode_switch, both Option, so Mod5 together with Mod2 gives
    // Option alone.
    EXPECT_EQ(map.flagsOfState(mod5 | mod2), option);
    EXPECT_EQ(map.flagsOfState(shiftMask | mod4), shift | command);
}

TEST(ModifierMap, AltGrOfTheDanishLayoutIsOption) {
    // setxkbmap dk: the right Alt key types ISO_Level3_Shift and sets Mod5
    // through its XKB action; the modifier mapping does not list it.
    std::vector<ModifierKey> keys = usKeys();
    // Replacing key 108's row takes it off Mod1 and puts it on no mask, as the dk map reports it.
    for (ModifierKey& key : keys)
        if (key.xKeyCode == 108) key = {108, XK_ISO_Level3_Shift, 0};
    const ModifierMap map(keys);
    // Key 108 is an Option key by its keysym alone, with no mask listed for it.
    EXPECT_EQ(map.modifierKey(108), option);
    EXPECT_EQ(map.flagsOfState(mod5), option);
    EXPECT_EQ(map.flagsOfState(mod1), option) << "Alt_L still on Mod1";
}

} // namespace
} // namespace kavo
