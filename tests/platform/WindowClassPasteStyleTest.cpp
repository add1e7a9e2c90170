/*
 * Tests two helpers. pasteStyleForWindowClass sorts a window's WM_CLASS into terminal,
 * selectionTerminal or standard paste, going by whole names in any case. propertyText turns raw X
 * property bytes into UTF-8 text.
 */
#include "platform/linux/x11/WindowClassPasteStyle.h"

#include "platform/linux/x11/PropertyText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo {
namespace {

// Either name can mark a terminal, but only whole names count, so names that merely contain a
// terminal's name stay standard. When the two names point to different styles, the class name
// wins, as with xterm started as class kitty. Empty names give standard.
TEST(WindowClassPasteStyle, TerminalsByEitherNameInAnyCaseTheClassNameDeciding) {
    struct Case {
        WindowClass windowClass;
        PasteStyle expected;
    };
    const std::vector<Case> cases = {
        {{"gnome-terminal-server", "Gnome-terminal"}, PasteStyle::terminal},
        {{"konsole", "konsole"}, PasteStyle::terminal},
        {{"Alacritty", "Alacritty"}, PasteStyle::terminal},
        {{"org.wezfurlong.wezterm", "org.wezfurlong.wezterm"}, PasteStyle::terminal},
        {{"st", "st-256color"}, PasteStyle::terminal},
        {{"kitty", ""}, PasteStyle::terminal},
        {{"xterm", "XTerm"}, PasteStyle::selectionTerminal},
        {{"uxterm", "UXTerm"}, PasteStyle::selectionTerminal},
        {{"urxvt", "URxvt"}, PasteStyle::selectionTerminal},
        // Started as "xterm -class kitty": set up to paste as kitty does.
        {{"xterm", "kitty"}, PasteStyle::terminal},
        {{"gedit", "Gedit"}, PasteStyle::standard},
        {{"firefox", "firefox"}, PasteStyle::standard},
        // Names that merely contain a terminal's name.
        {{"stterm-notes", "Sticky"}, PasteStyle::standard},
        {{"", ""}, PasteStyle::standard},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pasteStyleForWindowClass(c.windowClass), c.expected)
            << c.windowClass.instance << " / " << c.windowClass.className;
}

TEST(PropertyText, KeepsWellFormedUtf8AndReadsAnythingElseAsLatin1) {
    struct Case {
        std::string bytes;
        std::string expected;
    };
    // Valid UTF-8 passes through unchanged. Any other string is read byte by byte as Latin-1 and
    // re-encoded, so 0xE9 becomes C3 A9 and a lone 0xC3 becomes C3 83. Overlong forms and
    // surrogates count as invalid. The literal is split after \xb8 because b is a hex digit and
    // would otherwise join the escape.
    const std::vector<Case> cases = {
        {"XTerm", "XTerm"},
        {"K\xc3\xb8"
         "benhavn",
         "K\xc3\xb8"
         "benhavn"},
        {"\xf0\x9f\x8e\xa4 mic", "\xf0\x9f\x8e\xa4 mic"},
        // Latin-1 "café".
        {"caf\xe9", "caf\xc3\xa9"},
        // Cut in the middle of a sequence, an overlong slash, a surrogate.
        {"\xc3", "\xc3\x83"},
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(propertyText(c.bytes), c.expected) << c.bytes;
}

} // namespace
} // namespace kavo
