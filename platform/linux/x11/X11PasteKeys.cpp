#include "platform/linux/x11/X11PasteKeys.h"

#include "platform/KeyCodeTable.h"
#include "platform/linux/x11/X11Keymap.h"

#include <X11/keysym.h>
#include <array>

namespace kavo {

namespace {

constexpr KeyCode vPosition = 9;
constexpr KeyCode insertKey = 114;
constexpr std::array styles = {PasteStyle::standard, PasteStyle::terminal,
                               PasteStyle::selectionTerminal};

} // namespace

X11PasteKeys::X11PasteKeys(X11Keymap& keymap)
    : keymap_(keymap) {}

KeyCode X11PasteKeys::vKey() const {
    if (auto xKeyCode = keymap_.keyCodeFor(XK_v))
        if (auto key = KeyCodeTable::keyForXKeyCode(*xKeyCode)) return *key;
    return vPosition;
}

KeyStroke X11PasteKeys::stroke(PasteStyle style) const {
    switch (style) {
    case PasteStyle::terminal:
        return {vKey(), Modifier::control | Modifier::shift};
    case PasteStyle::selectionTerminal:
        return {insertKey, Modifier::shift};
    case PasteStyle::standard:
        break;
    }
    return {vKey(), Modifier::control};
}

bool X11PasteKeys::isPaste(const KeyEvent& event) const {
    if (event.type != KeyEvent::Type::keyDown || event.postedByUs) return false;
    for (PasteStyle style : styles) {
        const KeyStroke chord = stroke(style);
        if (event.keyCode == chord.keyCode && (event.flags & Modifier::mask) == chord.flags)
            return true;
    }
    return false;
}

bool X11PasteKeys::isPasteHeld() const {
    const std::set<unsigned>& held = keymap_.followedHeldKeys();
    const ModifierFlags flags = keymap_.modifiers().flagsOfKeys(held);
    for (PasteStyle style : styles) {
        const KeyStroke chord = stroke(style);
        const auto xKeyCode = KeyCodeTable::xKeyCode(chord.keyCode);
        if (xKeyCode && held.contains(*xKeyCode) && flags == chord.flags) return true;
    }
    return false;
}

} // namespace kavo
