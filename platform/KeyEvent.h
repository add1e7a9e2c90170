#pragma once

#include "platform/KeyCode.h"
#include "platform/ModifierFlags.h"

namespace kavo {

// One key event from the keyboard, wherever the focus is.
struct KeyEvent {
    enum class Type {
        keyDown,      // a key that is not a modifier went down
        flagsChanged, // a modifier key went down or up
    };

    Type type = Type::keyDown;
    // The physical key, as a stored key code (58/61 Option, 59/62 Control).
    KeyCode keyCode = 0;
    // The four modifier bits as they are after this event.
    ModifierFlags flags = 0;
    // An automatic repeat of a held key.
    bool isRepeat = false;
    // A stroke this program posted itself (KeyPoster), not the user's.
    bool postedByUs = false;
    // When the key moved, in seconds on the event source's own clock (only
    // differences between two events mean anything); 0 when unknown. A
    // main thread that was busy handles a press and its release close
    // together; their stamps still say how long the key was down.
    double timestamp = 0;

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

} // namespace kavo
