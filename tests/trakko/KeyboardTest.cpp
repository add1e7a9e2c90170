/*
 * Tests Keyboard, which turns key codes into titles through the current keyboard layout and looks
 * codes up from letters and characters. It also tests SingleCharacter's upper-casing and
 * invisibility checks, on which those lookups depend. FakeKeyboardLayout serves a map from key
 * code to the text that key types, built by usLayout or dkLayout. The title cases fix the lookup
 * order: named and function keys first, then the layout's character upper-cased, then a digit
 * table, then "Key N" in the interface language.
 */
#include "trakko/Keyboard.h"

#include "core/AppLanguage.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "trakko/SingleCharacter.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace kavo {
namespace {

using namespace Modifier;
using Layout = std::map<KeyCode, std::string>;

// What the letter, digit and punctuation block types without modifiers, as
// xkbcommon reports it for the pc105 "us" and "dk" layouts. Dead keys type
// nothing; Return, Tab and Space type control characters and a blank.
Layout usLayout() {
    // The codes run from 0 to 50. The entries for 36, 48 and 49 are control characters or a blank,
    // which the named-key table overrides in titles.
    return {{0, "a"},   {1, "s"},   {2, "d"},  {3, "f"},  {4, "h"},  {5, "g"},  {6, "z"},
            {7, "x"},   {8, "c"},   {9, "v"},  {10, "<"}, {11, "b"}, {12, "q"}, {13, "w"},
            {14, "e"},  {15, "r"},  {16, "y"}, {17, "t"}, {18, "1"}, {19, "2"}, {20, "3"},
            {21, "4"},  {22, "6"},  {23, "5"}, {24, "="}, {25, "9"}, {26, "7"}, {27, "-"},
            {28, "8"},  {29, "0"},  {30, "]"}, {31, "o"}, {32, "u"}, {33, "["}, {34, "i"},
            {35, "p"},  {36, "\r"}, {37, "l"}, {38, "j"}, {39, "'"}, {40, "k"}, {41, ";"},
            {42, "\\"}, {43, ","},  {44, "/"}, {45, "n"}, {46, "m"}, {47, "."}, {48, "\t"},
            {49, " "},  {50, "`"}};
}

// Seven keys type different characters, and 24 and 30 are removed, so those dead keys type
// nothing.
Layout dkLayout() {
    Layout layout = usLayout();
    layout[41] = "æ";
    layout[39] = "ø";
    layout[33] = "å";
    layout[27] = "+";
    layout[42] = "'";
    layout[44] = "-";
    layout[50] = "½";
    layout.erase(24); // dead acute
    layout.erase(30); // dead diaeresis
    return layout;
}

TEST(KeyboardTitles, KeyTitleTakesTablesThenLayoutThenDigitsThenTheCode) {
    struct Case {
        const char* what;
        Layout layout;
        KeyCode keyCode;
        std::string title;
    };
    // The layout beats the digit table: code 18 shows "&". The digit table is used only when the
    // layout has no entry. Text that is empty, longer than one character, invisible, malformed, or
    // whose upper case is longer than one letter falls through to "Key N".
    const Case cases[] = {
        {"named key", usLayout(), 114, "Insert"},
        {"named key", usLayout(), 36, "Enter"},
        {"named key", usLayout(), 51, "Backspace"},
        {"named key", usLayout(), 117, "Delete"},
        {"named key", usLayout(), 76, "Num Enter"},
        {"named key", usLayout(), 123, "←"},
        {"named key over the layout's blank", usLayout(), 49, "Space"},
        {"function key", usLayout(), 122, "F1"},
        {"function key", usLayout(), 64, "F17"},
        {"function key", usLayout(), 90, "F20"},
        {"keypad minus sign", usLayout(), 78, "Num \u2212"},
        {"keypad", usLayout(), 95, "Num ,"},
        {"keypad at the Clear position", usLayout(), 71, "Num Lock"},
        {"layout letter upper-cased", usLayout(), 8, "C"},
        {"layout punctuation", usLayout(), 41, ";"},
        {"layout letter outside A-Z", dkLayout(), 41, "Æ"},
        {"layout before digit table", {{18, "&"}}, 18, "&"},
        {"digit table without a layout character", {}, 18, "1"},
        {"digit table", {}, 23, "5"},
        {"dead key", dkLayout(), 24, L("Tast 24", "Key 24")},
        {"nothing typed", {}, 10, L("Tast 10", "Key 10")},
        {"upper case of two letters", {{45, "ß"}}, 45, L("Tast 45", "Key 45")},
        {"two characters", {{45, "ab"}}, 45, L("Tast 45", "Key 45")},
        {"line break", {{45, "\n"}}, 45, L("Tast 45", "Key 45")},
        {"no-break space", {{45, "\u00A0"}}, 45, L("Tast 45", "Key 45")},
        {"zero-width space", {{45, "\u200B"}}, 45, L("Tast 45", "Key 45")},
        {"broken UTF-8", {{45, "\xC3"}}, 45, L("Tast 45", "Key 45")},
        {"outside every table", {}, 127, L("Tast 127", "Key 127")},
    };
    for (const Case& c : cases) {
        FakeKeyboardLayout layout(c.layout);
        // A new Keyboard is built for each case over that case's layout.
        EXPECT_EQ(Keyboard(layout).keyTitle(c.keyCode), c.title)
            << c.what << ", code " << c.keyCode;
    }
}

TEST(KeyboardTitles, ModifierTitlesFollowControlOptionShiftCommand) {
    // The order is always Ctrl, Alt, Shift, Super, whatever the bit order. Each name ends in "+",
    // 0 gives an empty string, and bits other than these four are ignored.
    const std::pair<ModifierFlags, std::string> cases[] = {
        {0, ""},
        {shift, "Shift+"},
        {command | control, "Ctrl+Super+"},
        {shift | option, "Alt+Shift+"},
        {command | shift | option | control, "Ctrl+Alt+Shift+Super+"},
        {0x1 | 0x100 | shift, "Shift+"},
    };
    for (const auto& [flags, title] : cases)
        EXPECT_EQ(Keyboard::modifierTitle(flags), title) << std::hex << flags;
}

TEST(KeyboardTitles, ShortcutTitleJoinsModifiersKeyAndSecondKey) {
    FakeKeyboardLayout layout(usLayout());
    const Keyboard keyboard(layout);
    // The title is the modifier title plus the key title. If there is a second key, " → " and its
    // title follow, and the second key never shows modifiers.
    EXPECT_EQ(keyboard.title(KeyShortcut(8, control, 48)), "Ctrl+C → Tab");
    EXPECT_EQ(keyboard.title(KeyShortcut(0, command | shift)), "Shift+Super+A");
    EXPECT_EQ(keyboard.title(KeyShortcut(122, 0)), "F1");
    EXPECT_EQ(keyboard.title(KeyShortcut(17, option, 76)), "Alt+T → Num Enter");
}

// The layout is read at each call, not at construction, so switchTo changes both titles and codes.
TEST(KeyboardTitles, TitlesFollowTheLayoutInUseWhenAsked) {
    FakeKeyboardLayout layout(usLayout());
    const Keyboard keyboard(layout);
    EXPECT_EQ(keyboard.keyTitle(41), ";");
    layout.switchTo(dkLayout());
    EXPECT_EQ(keyboard.keyTitle(41), "Æ");
    EXPECT_EQ(keyboard.code("Q"), 12);
}

TEST(KeyboardGroups, ListSpecialFunctionAndKeypadKeysInPopUpOrder) {
    const auto groups = Keyboard::keyGroups();
    ASSERT_EQ(groups.size(), 3u);
    // The named keys: Esc first, the arrows together, paging last.
    ASSERT_EQ(groups[0].size(), 16u);
    EXPECT_EQ(groups[0].front().title, "Esc");
    EXPECT_EQ(groups[0].back().title, "Page Down");

    // The function keys are listed in order, F1 to F20.
    ASSERT_EQ(groups[1].size(), 20u);
    for (std::size_t i = 0; i < groups[1].size(); ++i)
        EXPECT_EQ(groups[1][i].title, "F" + std::to_string(i + 1));

    std::vector<std::string> keypad;
    for (const auto& choice : groups[2])
        keypad.push_back(choice.title);
    EXPECT_EQ(keypad, (std::vector<std::string>{"Num 0", "Num 1", "Num 2", "Num 3", "Num 4",
                                                "Num 5", "Num 6", "Num 7", "Num 8", "Num 9",
                                                "Num .", "Num ,", "Num +", "Num \u2212", "Num ×",
                                                "Num ÷", "Num =", "Num Lock"}));

    // Apart from keypad Enter, whose pop-up entry is spelt out, a chosen key
    // shows in titles exactly as the pop-up listed it, whatever the layout.
    FakeKeyboardLayout layout(usLayout());
    for (const auto& group : groups) {
        for (const auto& choice : group) {
            // Keypad Enter (76) is listed in the pop-up under another title, but keyTitle gives
            // "Num Enter".
            if (choice.keyCode != 76) {
                EXPECT_EQ(Keyboard(layout).keyTitle(choice.keyCode), choice.title)
                    << choice.keyCode;
            }
        }
    }
    EXPECT_EQ(Keyboard(layout).keyTitle(76), "Num Enter");
}

TEST(KeyboardLookups, LettersAndCodesOnUsAndDanishLayouts) {
    FakeKeyboardLayout us(usLayout());
    FakeKeyboardLayout dk(dkLayout());
    const Keyboard onUs(us), onDk(dk);

    // letter gives only A to Z from the layout's upper-cased character. Digits, punctuation, Æ and
    // keys with no entry give nothing.
    EXPECT_EQ(onUs.letter(8), "C");
    EXPECT_EQ(onUs.letter(18), std::nullopt) << "a digit is no letter";
    EXPECT_EQ(onUs.letter(41), std::nullopt);
    EXPECT_EQ(onDk.letter(41), std::nullopt) << "Æ is outside A-Z";
    EXPECT_EQ(onUs.letter(122), std::nullopt);

    EXPECT_EQ(onUs.code("C"), 8);
    EXPECT_EQ(onUs.code("Z"), 6);
    // code matches a single upper-case letter only; a lower-case or longer string gives nothing.
    EXPECT_EQ(onUs.code("c"), std::nullopt) << "callers pass upper case";
    EXPECT_EQ(onDk.code("Æ"), std::nullopt);
    EXPECT_EQ(onUs.code("CC"), std::nullopt);

    // codeForCharacter matches what the key types unshifted, ignoring case ("Ø" finds ø). It gives
    // nothing for shifted characters, dead keys, empty or longer text, and the blank.
    EXPECT_EQ(onDk.codeForCharacter("æ"), 41);
    EXPECT_EQ(onDk.codeForCharacter("Ø"), 39);
    EXPECT_EQ(onDk.codeForCharacter("+"), 27);
    EXPECT_EQ(onUs.codeForCharacter("+"), std::nullopt) << "+ is shifted on us";
    EXPECT_EQ(onUs.codeForCharacter("1"), 18);
    EXPECT_EQ(onUs.codeForCharacter("c"), 8);
    EXPECT_EQ(onDk.codeForCharacter("´"), std::nullopt) << "dead keys type nothing";
    EXPECT_EQ(onUs.codeForCharacter(""), std::nullopt);
    EXPECT_EQ(onUs.codeForCharacter("ab"), std::nullopt);
    EXPECT_EQ(onUs.codeForCharacter(" "), std::nullopt);
}

// When two codes type "a", the lower one, 0, wins. Codes 65 and 82 are skipped, and ß fails
// because its upper case is two letters.
TEST(KeyboardLookups, LowestCodeWinsAndCodesAbove50AreNeverFound) {
    FakeKeyboardLayout layout({{12, "a"}, {0, "a"}, {65, "k"}, {82, "+"}, {45, "ß"}});
    const Keyboard keyboard(layout);
    EXPECT_EQ(keyboard.code("A"), 0);
    EXPECT_EQ(keyboard.code("K"), std::nullopt);
    EXPECT_EQ(keyboard.codeForCharacter("k"), std::nullopt);
    EXPECT_EQ(keyboard.codeForCharacter("+"), std::nullopt);
    EXPECT_EQ(keyboard.codeForCharacter("ß"), std::nullopt) << "its upper case is two letters";
}

TEST(SingleCharacterTest, UpperCasesOneCodePointOrGivesNone) {
    // A result comes only from exactly one valid code point whose upper case is also one code
    // point; characters with no case come back unchanged. More than one code point, an empty
    // string, invalid bytes, or an upper case that grows longer all give nothing.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"a", "A"},
        {"æ", "Æ"},
        {"å", "Å"},
        {"ÿ", "Ÿ"},
        {"я", "Я"},
        {"ς", "Σ"},
        {"1", "1"},
        {"½", "½"},
        {"€", "€"},
        {"ß", std::nullopt},
        {"ﬁ", std::nullopt},
        {"ab", std::nullopt},
        {"", std::nullopt},
        {"\xC3", std::nullopt},
        {"\xC0\xAF", std::nullopt},
        {"\xED\xA0\x80", std::nullopt},
        {"a\xCC\x81", std::nullopt},
    };
    for (const auto& [text, upper] : cases)
        EXPECT_EQ(SingleCharacter::upperCased(text), upper) << text;
}

TEST(SingleCharacterTest, ControlFormatAndSpaceCharactersAreInvisible) {
    // Blanks, control characters, separators and format characters count as invisible. Letters,
    // punctuation, symbols and fractions do not.
    for (char32_t c : {U' ', U'\t', U'\n', U'\r', U'\x7F', U'\x85', U'\xA0', U'\u200B', U'\u2028',
                       U'\u3000', U'\uFEFF'})
        EXPECT_TRUE(SingleCharacter::isInvisible(c)) << static_cast<unsigned>(c);
    for (char32_t c : {U'A', U'!', U'Æ', U'½', U'\u2212', U'€'})
        EXPECT_FALSE(SingleCharacter::isInvisible(c)) << static_cast<unsigned>(c);
}

} // namespace
} // namespace kavo
