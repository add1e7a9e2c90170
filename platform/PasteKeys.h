#pragma once

#include "platform/KeyEvent.h"
#include "platform/KeyStroke.h"

#include <string>

namespace kavo {

// How the focused application takes a paste from the keyboard.
enum class PasteStyle {
    standard,          // Ctrl+V
    terminal,          // Ctrl+Shift+V
    selectionTerminal, // Shift+Insert, with the primary selection set too
};

// The platform's paste chords: which stroke pastes, and whether the user is
// pasting. A fact of the platform, kept out of the logic.
class PasteKeys {
public:
    virtual ~PasteKeys() = default;

    // The stroke that pastes in an application of `style`.
    virtual KeyStroke stroke(PasteStyle style) const = 0;
    // Whether `event` is the user pressing one of the paste chords.
    virtual bool isPaste(const KeyEvent& event) const = 0;
    // Whether a paste chord is held down now.
    virtual bool isPasteHeld() const = 0;
    // The standard chord's name as the user reads it ("Ctrl+V").
    virtual std::string title() const = 0;
};

} // namespace kavo
