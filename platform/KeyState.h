#pragma once

#include "platform/KeyCode.h"
#include "platform/ModifierFlags.h"

namespace kavo {

// The keyboard as it is now, read on demand. Main thread only.
class KeyState {
public:
    virtual ~KeyState() = default;

    // The four modifier bits of the keys physically held now. Caps Lock and
    // Num Lock never count.
    virtual ModifierFlags heldModifiers() const = 0;
    // Whether the physical key is held now.
    virtual bool isDown(KeyCode key) const = 0;
    // Whether held keys can be read at all; false makes isDown() answer
    // false for every key.
    virtual bool canReadKeys() const = 0;
};

} // namespace kavo
