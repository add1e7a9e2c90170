#include "platform/KeyCodeTable.h"

#include <gtest/gtest.h>
#include <set>

namespace kavo {
namespace {

using namespace KeyCodeTable;

TEST(KeyCodeTable, KnownPositionsMapToTheirEvdevAndXKeyCodes) {
    struct Case {
        KeyCode key;
        unsigned evdev, x;
    };
    const Case cases[] = {
        {9, 47, 55},     // V
        {0, 30, 38},     // A
        {53, 1, 9},      // Escape
        {36, 28, 36},    // Return
        {51, 14, 22},    // Backspace
        {117, 111, 119}, // forward delete
        {114, 110, 118}, // Help = Insert
        {56, 42, 50},    // Shift left / right
        {60, 54, 62},    //
        {59, 29, 37},    // Control left / right
        {62, 97, 105},   //
        {58, 56, 64},    // Option = Alt left / right (AltGr)
        {61, 100, 108},  //
        {55, 125, 133},  // Command = Super left / right
        {54, 126, 134},  //
        {57, 58, 66},    // Caps Lock
        {122, 59, 67},   // F1
        {111, 88, 96},   // F12
        {105, 183, 191}, // F13
        {90, 190, 198},  // F20
        {123, 105, 113}, // Left
        {126, 103, 111}, // Up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(evdevCode(c.key), c.evdev);
        EXPECT_EQ(xKeyCode(c.key), c.x);
        EXPECT_EQ(keyForXKeyCode(c.x), c.key);
        EXPECT_EQ(keyForEvdev(c.evdev), c.key);
    }
}

TEST(KeyCodeTable, EveryRowRoundTripsAndNoTwoRowsShareAPosition) {
    std::set<KeyCode> keys;
    std::set<unsigned> evdevs;
    for (const Row& row : rows) {
        EXPECT_TRUE(keys.insert(row.key).second) << "key " << row.key << " listed twice";
        EXPECT_TRUE(evdevs.insert(row.evdev).second) << "evdev " << row.evdev << " listed twice";
        EXPECT_EQ(keyForXKeyCode(*xKeyCode(row.key)), row.key);
    }
}

TEST(KeyCodeTable, CoversTheKeysTheProgramUses) {
    // Letters, digits, punctuation, Return, Tab, Space, Backspace, Escape.
    for (KeyCode key = 0; key <= 53; ++key) {
        if (key == 52) continue; // no key on Apple keyboards
        EXPECT_TRUE(evdevCode(key)) << key;
    }
    // Modifiers, F1-F20, navigation and arrows.
    for (KeyCode key : {54, 55, 56, 57,  58,  59,  60,  61,  62,  122, 120, 99,  118,
                        96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113, 106, 64,
                        79, 80, 90, 114, 115, 116, 117, 119, 121, 123, 124, 125, 126})
        EXPECT_TRUE(evdevCode(key)) << key;
}

TEST(KeyCodeTable, PositionsWithoutARowHaveNoCode) {
    EXPECT_FALSE(evdevCode(63)) << "Fn never reaches X";
    EXPECT_FALSE(evdevCode(unmapped));
    EXPECT_FALSE(keyForXKeyCode(0)) << "below the X keycode range";
    EXPECT_FALSE(keyForXKeyCode(7));
    EXPECT_FALSE(keyForXKeyCode(255));
}

} // namespace
} // namespace kavo
