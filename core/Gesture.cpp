/*
 * Maps each gesture to the texts and symbol name shown on its card. title and hint pick the Danish
 * or English wording through L. symbol returns fixed names that are never translated.
 */
#include "core/Gesture.h"

#include "core/AppLanguage.h"

namespace kavo {

std::string title(Gesture gesture) {
    switch (gesture) {
    case Gesture::horizontal: return L("Vandret", "Horizontal");
    case Gesture::vertical: return L("Lodret", "Vertical");
    case Gesture::circle: return L("Cirkel", "Circle");
    case Gesture::shake: return L("Ryst", "Shake");
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer; the
    // caller then gets an empty text.
    return {};
}

// The shake hint names both axes because a shake gesture runs the horizontal and vertical trackers
// alike.
std::string hint(Gesture gesture) {
    switch (gesture) {
    case Gesture::horizontal:
        return L("Vift hurtigt fra side til side", "Shake quickly from side to side");
    case Gesture::vertical: return L("Vift hurtigt op og ned", "Shake quickly up and down");
    case Gesture::circle:
        return L("Tegn to hele cirkler i samme retning", "Draw two full circles in the same direction");
    case Gesture::shake:
        return L("Ryst fra side til side eller op og ned · samme handling",
                 "Shake sideways or up and down · the same action");
    }
    return {};
}

// Every case returns a string literal, which lives for the whole program, so the returned view
// never dangles.
std::string_view symbol(Gesture gesture) {
    switch (gesture) {
    case Gesture::horizontal: return "arrow.left.and.right";
    case Gesture::vertical: return "arrow.up.and.down";
    case Gesture::circle: return "arrow.clockwise";
    case Gesture::shake: return "arrow.up.and.down.and.arrow.left.and.right";
    }
    return {};
}

} // namespace kavo
