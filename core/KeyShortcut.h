#pragma once

#include "core/Json.h"
#include "platform/KeyCode.h"
#include "platform/ModifierFlags.h"

#include <optional>
#include <vector>

namespace kavo {

// A key press with modifiers, optionally followed by a second plain key press.
struct KeyShortcut {
    // One press-and-release the sender performs.
    struct Step {
        KeyCode keyCode = 0;
        ModifierFlags flags = 0;

        friend bool operator==(const Step&, const Step&) = default;
    };

    static constexpr ModifierFlags modifierMask = Modifier::mask;

    KeyCode keyCode = 0;
    ModifierFlags flags = 0;
    std::optional<KeyCode> secondKeyCode{};

    KeyShortcut() = default;
    // Keeps only the four modifier bits of `flags`. Decoding stores the flags
    // as read, so a stored shortcut with stray bits shows up as not valid.
    KeyShortcut(KeyCode keyCode, ModifierFlags flags, std::optional<KeyCode> secondKeyCode = std::nullopt);

    // At most 126 and outside 54...63, where the modifier and function keys sit.
    static bool isUsableKeyCode(KeyCode keyCode);

    bool isValid() const;
    // The first key with its modifiers, then the second key (if any) without.
    std::vector<Step> steps() const;

    friend bool operator==(const KeyShortcut&, const KeyShortcut&) = default;
};

void to_json(Json& j, const KeyShortcut& shortcut);
void from_json(const ParsedJson& j, KeyShortcut& shortcut);

} // namespace kavo
