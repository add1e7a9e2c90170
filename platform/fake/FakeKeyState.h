#pragma once

#include "platform/KeyState.h"

#include <set>

namespace kavo {

// The keyboard's state as a test sets it.
class FakeKeyState final : public KeyState {
public:
    ModifierFlags held = 0;
    std::set<KeyCode> down;
    bool readable = true;
    // How often canReadKeys() was asked.
    mutable int readableChecks = 0;

    ModifierFlags heldModifiers() const override { return held; }
    bool isDown(KeyCode key) const override { return readable && down.count(key) > 0; }
    bool canReadKeys() const override {
        ++readableChecks;
        return readable;
    }
};

} // namespace kavo
