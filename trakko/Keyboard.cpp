/*
 * Turns key codes into display titles and back. Titles come from fixed tables first, then from the
 * character the current layout types, then from the digit table, then a numbered fallback. The
 * reverse lookups scan key codes 0 up to lastCharacterKey in ascending order, so the lowest
 * matching code always wins. keyGroups gives the pop-up lists that ShortcutEditorModel counts item
 * indices from, so their order and sizes shape those indices.
 */
#include "trakko/Keyboard.h"

#include "core/AppLanguage.h"
#include "trakko/SingleCharacter.h"

#include <array>
#include <string_view>
#include <utility>

namespace kavo {

namespace {

// A key code paired with a fixed title; the titles are string literals, so every table can be
// constexpr.
struct Named {
    KeyCode keyCode;
    std::string_view title;
};

// Help sits where PC keyboards have Insert, and keypad Clear where they have
// Num Lock; the keys carry the PC names.
constexpr std::array<Named, 16> namedKeys = {{
    {114, "Insert"},
    {115, "Home"},
    {119, "End"},
    {116, "Page Up"},
    {121, "Page Down"},
    {36, "Enter"},
    {48, "Tab"},
    {49, "Space"},
    {51, "Backspace"},
    {53, "Esc"},
    {76, "Num Enter"},
    {117, "Delete"},
    {123, "←"},
    {124, "→"},
    {125, "↓"},
    {126, "↑"},
}};

// Kept in F1 to F20 order because choices() copies this order straight into the function-key
// pop-up group.
constexpr std::array<Named, 20> functionKeys = {{
    {122, "F1"},  {120, "F2"},  {99, "F3"},   {118, "F4"},  {96, "F5"},
    {97, "F6"},   {98, "F7"},   {100, "F8"},  {101, "F9"},  {109, "F10"},
    {103, "F11"}, {111, "F12"}, {105, "F13"}, {107, "F14"}, {113, "F15"},
    {106, "F16"}, {64, "F17"},  {79, "F18"},  {80, "F19"},  {90, "F20"},
}};

// Also listed as a pop-up group in this order, after the function keys.
constexpr std::array<Named, 18> keypadKeys = {{
    {82, "Num 0"},
    {83, "Num 1"},
    {84, "Num 2"},
    {85, "Num 3"},
    {86, "Num 4"},
    {87, "Num 5"},
    {88, "Num 6"},
    {89, "Num 7"},
    {91, "Num 8"},
    {92, "Num 9"},
    {65, "Num ."},
    {95, "Num ,"},
    {69, "Num +"},
    {78, "Num \u2212"},
    {67, "Num ×"},
    {75, "Num ÷"},
    {81, "Num ="},
    {71, "Num Lock"},
}};

// Used only when the layout has no character for the key.
constexpr std::array<Named, 10> digitKeys = {{
    {18, "1"},
    {19, "2"},
    {20, "3"},
    {21, "4"},
    {23, "5"},
    {22, "6"},
    {26, "7"},
    {28, "8"},
    {25, "9"},
    {29, "0"},
}};

// Linear scan that returns the first matching entry; the view points into a static literal, so it
// stays valid for the whole program.
std::optional<std::string_view> find(const auto& table, KeyCode keyCode) {
    for (const Named& entry : table)
        if (entry.keyCode == keyCode) return entry.title;
    return std::nullopt;
}

// Copies each title into an owned string, keeping the table's order.
std::vector<Keyboard::KeyChoice> choices(const auto& table) {
    std::vector<Keyboard::KeyChoice> result;
    for (const Named& entry : table)
        result.push_back({entry.keyCode, std::string(entry.title)});
    return result;
}

} // namespace

// The trailing "+" joins onto the key title; for example control and shift give "Ctrl+Shift+", and
// no bits give an empty prefix.
std::string Keyboard::modifierTitle(ModifierFlags flags) {
    std::string title;
    if (flags & Modifier::control) title += "Ctrl+";
    if (flags & Modifier::option) title += "Alt+";
    if (flags & Modifier::shift) title += "Shift+";
    if (flags & Modifier::command) title += "Super+";
    return title;
}

// The digit table is left out here, so the layout gets the first chance to name those keys in
// keyTitle.
std::optional<std::string> Keyboard::tableTitle(KeyCode keyCode) {
    if (auto title = find(namedKeys, keyCode)) return std::string(*title);
    if (auto title = find(functionKeys, keyCode)) return std::string(*title);
    if (auto title = find(keypadKeys, keyCode)) return std::string(*title);
    return std::nullopt;
}

// Built separately from namedKeys because the pop-up wants a different order and a localised
// keypad Enter title. ShortcutEditorModel maps pop-up indices by walking these groups, so
// reordering or resizing them moves every index after them.
std::vector<std::vector<Keyboard::KeyChoice>> Keyboard::keyGroups() {
    std::vector<KeyChoice> special = {
        {53, "Esc"},        {114, "Insert"}, {49, "Space"},
        {48, "Tab"},        {36, "Enter"},   {76, L("Numerisk Enter", "Keypad Enter")},
        {51, "Backspace"},  {117, "Delete"}, {123, "←"},
        {124, "→"},         {125, "↓"},      {126, "↑"},
        {115, "Home"},      {119, "End"},    {116, "Page Up"},
        {121, "Page Down"},
    };
    return {std::move(special), choices(functionKeys), choices(keypadKeys)};
}

// For example, flags with control, key title "C" and second key 53 give "Ctrl+C → Esc".
std::string Keyboard::title(const KeyShortcut& shortcut) const {
    std::string title = modifierTitle(shortcut.flags) + keyTitle(shortcut.keyCode);
    if (shortcut.secondKeyCode) title += " → " + keyTitle(*shortcut.secondKeyCode);
    return title;
}

// The digit titles come after the layout, so a layout that types something else on those keys is
// shown as it types. The last resort is "Key 10" for code 10 in English.
std::string Keyboard::keyTitle(KeyCode keyCode) const {
    if (auto title = tableTitle(keyCode)) return *title;
    if (auto character = printable(keyCode)) return *character;
    if (auto digit = find(digitKeys, keyCode)) return std::string(*digit);
    return L("Tast ", "Key ") + std::to_string(keyCode);
}

// Gives nothing when the layout has no character for the key, when upper-casing gives nothing, or
// when the code point is missing or invisible.
std::optional<std::string> Keyboard::printable(KeyCode keyCode) const {
    const auto typed = layout_.character(keyCode);
    if (!typed) return std::nullopt;
    auto upper = SingleCharacter::upperCased(*typed);
    if (!upper) return std::nullopt;
    const auto value = SingleCharacter::codePoint(*upper);
    if (!value || SingleCharacter::isInvisible(*value)) return std::nullopt;
    return upper;
}

// A one-byte check, so a multi-byte upper-case letter such as Æ fails on size even though
// printable accepts it.
std::optional<std::string> Keyboard::letter(KeyCode keyCode) const {
    auto character = printable(keyCode);
    if (!character || character->size() != 1 || (*character)[0] < 'A' || (*character)[0] > 'Z')
        return std::nullopt;
    return character;
}

// An empty optional never compares equal, and letter() returns upper case only, so a lower-case
// argument finds nothing.
std::optional<KeyCode> Keyboard::code(std::string_view letter) const {
    for (KeyCode keyCode = 0; keyCode <= lastCharacterKey; ++keyCode)
        if (this->letter(keyCode) == letter) return keyCode;
    return std::nullopt;
}

// Upper-cases the input first, so "a" and "A" find the same key; returns nothing if upper-casing
// rejects the text.
std::optional<KeyCode> Keyboard::codeForCharacter(std::string_view text) const {
    const auto upper = SingleCharacter::upperCased(text);
    if (!upper) return std::nullopt;
    for (KeyCode keyCode = 0; keyCode <= lastCharacterKey; ++keyCode)
        if (printable(keyCode) == upper) return keyCode;
    return std::nullopt;
}

} // namespace kavo
