#include "platform/linux/x11/X11KeyState.h"

#include "platform/KeyCodeTable.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11Keymap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace kavo {

X11KeyState::X11KeyState(X11Connections& connections, X11Keymap& keymap)
    : connections_(connections)
    , keymap_(keymap) {}

ModifierFlags X11KeyState::heldModifiers() const {
    X11Connection& queries = connections_.queries;
    if (!queries.isOpen() || queries.xkbEventBase() < 0) return 0;
    XkbStateRec state{};
    if (XkbGetState(queries.display(), XkbUseCoreKbd, &state) != Success) return 0;
    return keymap_.modifiers().flagsOfState(state.base_mods);
}

bool X11KeyState::isDown(KeyCode key) const {
    const auto xKeyCode = KeyCodeTable::xKeyCode(key);
    return xKeyCode && keymap_.heldKeys().contains(*xKeyCode);
}

bool X11KeyState::canReadKeys() const {
    return connections_.queries.isOpen();
}

} // namespace kavo
