#include "platform/linux/x11/X11KeyState.h"

#include "platform/KeyCodeTable.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11Keymap.h"

namespace kavo {

X11KeyState::X11KeyState(X11Connections& connections, X11Keymap& keymap)
    : connections_(connections)
    , keymap_(keymap) {}

ModifierFlags X11KeyState::heldModifiers() const {
    return keymap_.modifiers().flagsOfKeys(keymap_.followedHeldKeys());
}

bool X11KeyState::isDown(KeyCode key) const {
    const auto xKeyCode = KeyCodeTable::xKeyCode(key);
    return xKeyCode && keymap_.followedHeldKeys().contains(*xKeyCode);
}

bool X11KeyState::canReadKeys() const {
    return connections_.queries.isOpen();
}

} // namespace kavo
