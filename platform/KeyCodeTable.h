#pragma once

#include "platform/KeyCode.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kavo {

// Stored key codes name physical positions; Linux names the same positions
// with evdev codes (linux/input-event-codes.h), and an X server running the
// evdev or libinput driver numbers its keys evdev + 8. One table serves both
// directions, so a code posted and a code seen always agree. Positions with
// no row (Fn, the JIS-only keys) cannot be posted and are never reported.
namespace KeyCodeTable {

struct Row {
    KeyCode key;
    std::uint16_t evdev;
};

inline constexpr std::array rows = {
    // Letters, digits and punctuation of the ANSI layout, plus the ISO key
    // left of Z and the JIS yen and ro keys.
    Row{0, 30},
    Row{1, 31},
    Row{2, 32},
    Row{3, 33},
    Row{4, 35},
    Row{5, 34},
    Row{6, 44},
    Row{7, 45},
    Row{8, 46},
    Row{9, 47},
    Row{10, 86},
    Row{11, 48},
    Row{12, 16},
    Row{13, 17},
    Row{14, 18},
    Row{15, 19},
    Row{16, 21},
    Row{17, 20},
    Row{18, 2},
    Row{19, 3},
    Row{20, 4},
    Row{21, 5},
    Row{22, 7},
    Row{23, 6},
    Row{24, 13},
    Row{25, 10},
    Row{26, 8},
    Row{27, 12},
    Row{28, 9},
    Row{29, 11},
    Row{30, 27},
    Row{31, 24},
    Row{32, 22},
    Row{33, 26},
    Row{34, 23},
    Row{35, 25},
    Row{37, 38},
    Row{38, 36},
    Row{39, 40},
    Row{40, 37},
    Row{41, 39},
    Row{42, 43},
    Row{43, 51},
    Row{44, 53},
    Row{45, 49},
    Row{46, 50},
    Row{47, 52},
    Row{50, 41},
    Row{93, 124},
    Row{94, 89},
    // Return, Tab, Space, Backspace, Escape.
    Row{36, 28},
    Row{48, 15},
    Row{49, 57},
    Row{51, 14},
    Row{53, 1},
    // Modifiers, left and right apart: Command = Super, Option = Alt (the
    // right one is AltGr on many layouts), Caps Lock.
    Row{55, 125},
    Row{54, 126},
    Row{56, 42},
    Row{60, 54},
    Row{59, 29},
    Row{62, 97},
    Row{58, 56},
    Row{61, 100},
    Row{57, 58},
    // F1-F20.
    Row{122, 59},
    Row{120, 60},
    Row{99, 61},
    Row{118, 62},
    Row{96, 63},
    Row{97, 64},
    Row{98, 65},
    Row{100, 66},
    Row{101, 67},
    Row{109, 68},
    Row{103, 87},
    Row{111, 88},
    Row{105, 183},
    Row{107, 184},
    Row{113, 185},
    Row{106, 186},
    Row{64, 187},
    Row{79, 188},
    Row{80, 189},
    Row{90, 190},
    // Navigation; Help sits where PC keyboards have Insert, and forward
    // delete is Delete.
    Row{114, 110},
    Row{115, 102},
    Row{119, 107},
    Row{116, 104},
    Row{121, 109},
    Row{117, 111},
    Row{123, 105},
    Row{124, 106},
    Row{125, 108},
    Row{126, 103},
    // Keypad; Clear sits where PC keyboards have Num Lock.
    Row{71, 69},
    Row{82, 82},
    Row{83, 79},
    Row{84, 80},
    Row{85, 81},
    Row{86, 75},
    Row{87, 76},
    Row{88, 77},
    Row{89, 71},
    Row{91, 72},
    Row{92, 73},
    Row{65, 83},
    Row{67, 55},
    Row{69, 78},
    Row{75, 98},
    Row{78, 74},
    Row{76, 96},
    Row{81, 117},
    Row{95, 121},
    // Volume keys and the PC menu key.
    Row{72, 115},
    Row{73, 114},
    Row{74, 113},
    Row{110, 127},
};

// What KeyEvents reports for a key with no row: a press of it still counts as
// "another key went down", it just names no position the settings store.
inline constexpr KeyCode unmapped = 0xFFFF;

// X keycodes are evdev codes moved past the 8 codes the core protocol keeps.
inline constexpr unsigned xOffset = 8;

constexpr std::optional<std::uint16_t> evdevCode(KeyCode key) {
    for (const Row& row : rows)
        if (row.key == key) return row.evdev;
    return std::nullopt;
}

constexpr std::optional<KeyCode> keyForEvdev(unsigned evdev) {
    for (const Row& row : rows)
        if (row.evdev == evdev) return row.key;
    return std::nullopt;
}

constexpr std::optional<unsigned> xKeyCode(KeyCode key) {
    if (auto evdev = evdevCode(key)) return *evdev + xOffset;
    return std::nullopt;
}

constexpr std::optional<KeyCode> keyForXKeyCode(unsigned xKeyCode) {
    if (xKeyCode < xOffset) return std::nullopt;
    return keyForEvdev(xKeyCode - xOffset);
}

} // namespace KeyCodeTable
} // namespace kavo
