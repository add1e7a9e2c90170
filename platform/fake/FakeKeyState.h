#pragma once

#include "platform/KeyState.h"

#include <set>

namespace kavo {

// The keyboard's state as a test sets it.
class FakeKeyState final : public KeyState {
public:
    ModifierFlags held = 0;
    std::set<KeyCode> down;

    ModifierFlags heldModifiers() const override { return held; }
    bool isDown(KeyCode key) const override { return down.count(key) > 0; }
};

} // namespace kavo
