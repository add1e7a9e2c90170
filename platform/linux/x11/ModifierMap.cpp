/*
 * Turns the keymap's modifier keys into a keycode lookup and an eight-entry table of X modifier
 * bits, each holding the union of the flags of the keys mapped to it. Keys without a flag are
 * dropped unless they are locks, and queries only read these two tables.
 */
#include "platform/linux/x11/ModifierMap.h"

#include <X11/keysym.h>

namespace kavo {

namespace {

bool isLock(std::uint32_t keysym) {
    return keysym == XK_Caps_Lock || keysym == XK_Shift_Lock;
}

} // namespace

ModifierFlags ModifierMap::flagOfKeysym(std::uint32_t keysym) {
    switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R:
        return Modifier::shift;
    case XK_Control_L:
    case XK_Control_R:
        return Modifier::control;
    // AltGr counts as Option, so the right Alt key is Option on every layout.
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
    case XK_ISO_Level3_Shift:
    case XK_Mode_switch:
        return Modifier::option;
    case XK_Super_L:
    case XK_Super_R:
    case XK_Hyper_L:
    case XK_Hyper_R:
        return Modifier::command;
    default:
        return 0;
    }
}

ModifierMap::ModifierMap(std::span<const ModifierKey> keys) {
    for (const ModifierKey& key : keys) {
        const ModifierFlags flag = flagOfKeysym(key.keysym);
        // A lock is kept with flag 0, so modifierKey reports it as a modifier key while it adds
        // nothing to any bit.
        if (flag == 0 && !isLock(key.keysym)) continue;
        keys_[key.xKeyCode] |= flag;
        // Example: Alt_L under Mod1 has modifierBits 8, which is bit 3, so bits_[3] gains option.
        for (unsigned bit = 0; bit < bits_.size(); ++bit)
            if (key.modifierBits & (1u << bit)) bits_[bit] |= flag;
    }
}

std::optional<ModifierFlags> ModifierMap::modifierKey(unsigned xKeyCode) const {
    auto it = keys_.find(xKeyCode);
    if (it == keys_.end()) return std::nullopt;
    return it->second;
}

ModifierFlags ModifierMap::flagsOfState(unsigned state) const {
    ModifierFlags flags = 0;
    // State bits above the eighth, such as pointer-button bits, are ignored.
    for (unsigned bit = 0; bit < bits_.size(); ++bit)
        if (state & (1u << bit)) flags |= bits_[bit];
    return flags;
}

} // namespace kavo
