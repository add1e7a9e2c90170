#pragma once

#include "core/KeyShortcut.h"
#include "platform/KeyCode.h"
#include "platform/KeyboardLayout.h"
#include "platform/ModifierFlags.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// The key vocabulary of the gesture feature: titles of keys, modifiers and
// shortcuts, the non-character keys the key pop-ups offer, and the way from
// key codes to the characters of the current layout and back. Holds nothing
// but the layout it reads.
class Keyboard {
public:
    // One entry of a key pop-up.
    struct KeyChoice {
        KeyCode keyCode = 0;
        std::string title;

        friend bool operator==(const KeyChoice&, const KeyChoice&) = default;
    };

    // Layout lookups try the key codes 0 up to this one: the letter, digit
    // and punctuation block.
    static constexpr KeyCode lastCharacterKey = 50;

    explicit Keyboard(const KeyboardLayout& layout)
        : layout_(layout) {}

    // "Ctrl+", "Alt+", "Shift+", "Super+" for the bits set, in that order.
    static std::string modifierTitle(ModifierFlags flags);
    // The title of a key from the fixed tables alone; absent for keys that
    // the layout names.
    static std::optional<std::string> tableTitle(KeyCode keyCode);
    // The special keys, the function keys and the keypad, in the order the
    // key pop-ups list them.
    static std::vector<std::vector<KeyChoice>> keyGroups();

    // The modifiers, the key, and " → " with the second key when there is one.
    std::string title(const KeyShortcut& shortcut) const;
    // The named, function and keypad keys by their table titles, then what
    // the key types on the current layout, then the digit keys, else
    // "Tast 10" / "Key 10".
    std::string keyTitle(KeyCode keyCode) const;
    // The letter A-Z the key types on the current layout.
    std::optional<std::string> letter(KeyCode keyCode) const;
    // The lowest key code that types the upper-case letter `letter`.
    std::optional<KeyCode> code(std::string_view letter) const;
    // The lowest key code that types the one character `text`, compared in
    // upper case.
    std::optional<KeyCode> codeForCharacter(std::string_view text) const;

private:
    // The upper-cased single visible character the key types.
    std::optional<std::string> printable(KeyCode keyCode) const;

    const KeyboardLayout& layout_;
};

} // namespace kavo
