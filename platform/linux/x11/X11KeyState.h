#pragma once

#include "platform/KeyState.h"

namespace kavo {

struct X11Connections;
class X11Keymap;

// The keyboard as the server's raw key events tell it.
class X11KeyState final : public KeyState {
public:
    X11KeyState(X11Connections& connections, X11Keymap& keymap);

    // The modifiers of the keys held down, through the modifier map: a
    // locked Caps Lock or Num Lock is no key held, and the lock keys carry
    // no flag. Both answers come from the keys the raw key events report
    // (X11Keymap::followedHeldKeys), so the session's tick, ten times a
    // second, costs no round trip to the server.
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
