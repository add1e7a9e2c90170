/*
 * Maps each paste style to a fixed key and modifier chord, and recognises a paste as a key-down,
 * not posted by us, that matches any of the three chords.
 */
#include "platform/fake/FakePasteKeys.h"

#include <array>

namespace kavo {

KeyStroke FakePasteKeys::stroke(PasteStyle style) const {
    switch (style) {
    case PasteStyle::standard:
        return {v, Modifier::control};
    case PasteStyle::terminal:
        return {v, Modifier::control | Modifier::shift};
    case PasteStyle::selectionTerminal:
        return {insert, Modifier::shift};
    }
    // Reached only for a style value outside the three named cases.
    return {v, Modifier::control};
}

bool FakePasteKeys::isPaste(const KeyEvent& event) const {
    if (event.type != KeyEvent::Type::keyDown || event.postedByUs) return false;
    for (auto style : {PasteStyle::standard, PasteStyle::terminal, PasteStyle::selectionTerminal}) {
        const KeyStroke chord = stroke(style);
        // Bits outside Modifier::mask are ignored, and the rest must match exactly, so
        // Ctrl+Shift+V is not taken as Ctrl+V.
        if (event.keyCode == chord.keyCode && (event.flags & Modifier::mask) == chord.flags)
            return true;
    }
    return false;
}

} // namespace kavo
