#pragma once

#include "platform/ModifierFlags.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>

namespace kavo {

// One key of the keymap: the keysym it types on its first level, and the X
// modifier bits (1 Shift, 2 Lock, 4 Control, 8-128 Mod1-Mod5) the server's
// modifier mapping puts it under. A key can drive a modifier without being
// listed there: AltGr on the Danish layout sets Mod5 through its XKB action
// while only the hidden LVL3 key is in the mapping.
struct ModifierKey {
    unsigned xKeyCode = 0;
    std::uint32_t keysym = 0;
    unsigned modifierBits = 0;
};

// Which of the four modifier bits each key and each X modifier bit stands
// for, on the keymap the server has now. Only keysyms decide: Mod1-Mod5
// carry Alt, Super, Num Lock or AltGr depending on the layout, so a key is
// a modifier key by what it types, and an X bit stands for what the keys
// mapped to it type.
class ModifierMap {
public:
    // The bit a key typing `keysym` holds down; 0 for everything else,
    // Caps Lock and Num Lock included, so a lock never makes a chord.
    static ModifierFlags flagOfKeysym(std::uint32_t keysym);

    ModifierMap() = default;
    explicit ModifierMap(std::span<const ModifierKey> keys);

    // The bit the key holds down when it is a modifier key (0 for Caps
    // Lock, which reports as a modifier key but adds no bit); nothing for
    // any other key, Num Lock included.
    std::optional<ModifierFlags> modifierKey(unsigned xKeyCode) const;
    // The bits of an X modifier state (XkbGetState, an event's state field).
    ModifierFlags flagsOfState(unsigned state) const;

    // The bits of a set of held X keycodes.
    template <class XKeyCodes> ModifierFlags flagsOfKeys(const XKeyCodes& held) const {
        ModifierFlags flags = 0;
        for (unsigned key : held)
            flags |= modifierKey(key).value_or(0);
        return flags;
    }

private:
    std::map<unsigned, ModifierFlags> keys_;
    std::array<ModifierFlags, 8> bits_{};
};

} // namespace kavo
