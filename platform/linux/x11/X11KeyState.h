#pragma once

#include "platform/KeyState.h"

namespace kavo {

struct X11Connections;
class X11Keymap;

// The keyboard as the server sees it now, read on the query connection.
class X11KeyState final : public KeyState {
public:
    X11KeyState(X11Connections& connections, X11Keymap& keymap);

    // From the XKB base state: the modifiers of keys physically held, which
    // leaves out locked Caps Lock and Num Lock; the modifier map then drops
    // the lock keys' own bits.
    ModifierFlags heldModifiers() const override;
    bool isDown(KeyCode key) const override;
    // While the connection to the X server is up: XQueryKeymap needs no
    // permission.
    bool canReadKeys() const override;

private:
    X11Connections& connections_;
    X11Keymap& keymap_;
};

} // namespace kavo
