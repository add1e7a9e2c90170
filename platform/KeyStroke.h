#pragma once

#include "platform/KeyCode.h"
#include "platform/ModifierFlags.h"

namespace kavo {

// One key pressed and released with modifiers held around it.
struct KeyStroke {
    KeyCode keyCode = 0;
    ModifierFlags flags = 0;

    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

} // namespace kavo
