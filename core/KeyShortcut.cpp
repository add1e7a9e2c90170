/*
 * Builds, checks and serialises a key shortcut. The constructor masks the modifiers. isValid
 * rejects unusable key codes and stray flag bits. steps expands the shortcut into the presses a
 * sender performs, with modifiers only on the first.
 */
#include "core/KeyShortcut.h"

namespace kavo {

KeyShortcut::KeyShortcut(KeyCode keyCode, ModifierFlags flags, std::optional<KeyCode> secondKeyCode)
    : keyCode(keyCode)
    , flags(flags & modifierMask)
    , secondKeyCode(secondKeyCode) {}

bool KeyShortcut::isUsableKeyCode(KeyCode keyCode) {
    // 60 falls in the excluded band and 127 is above the limit, so both fail; 53 and 126 pass.
    return keyCode <= 126 && !(keyCode >= 54 && keyCode <= 63);
}

bool KeyShortcut::isValid() const {
    return isUsableKeyCode(keyCode) && (flags & ~modifierMask) == 0 &&
           (!secondKeyCode || isUsableKeyCode(*secondKeyCode));
}

std::vector<KeyShortcut::Step> KeyShortcut::steps() const {
    std::vector<Step> result{{keyCode, flags}};
    // The second press always goes out with no modifiers, so {12, command, 40} gives [{12,
    // command}, {40, 0}].
    if (secondKeyCode) result.push_back({*secondKeyCode, 0});
    return result;
}

void to_json(Json& j, const KeyShortcut& shortcut) {
    j = Json::object();
    j["keyCode"] = shortcut.keyCode;
    j["flags"] = shortcut.flags;
    putOptional(j, "secondKeyCode", shortcut.secondKeyCode);
}

void from_json(const ParsedJson& j, KeyShortcut& shortcut) {
    // The fields are read into a local, and the target is assigned only after all three have been
    // read.
    KeyShortcut decoded;
    decoded.keyCode = required<KeyCode>(j, "keyCode");
    decoded.flags = required<ModifierFlags>(j, "flags");
    decoded.secondKeyCode = optional<KeyCode>(j, "secondKeyCode");
    shortcut = decoded;
}

} // namespace kavo
