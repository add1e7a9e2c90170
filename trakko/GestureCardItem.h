#pragma once

#include "core/Gesture.h"

#include <string>

namespace kavo {

// One card of the gestures page: a bare gesture with what it does now.
struct GestureCardItem {
    Gesture gesture = Gesture::shake;
    // The drawing on the card, by symbol name.
    std::string symbol;
    std::string title;
    std::string summary;
    // The binding is on (green dot, full opacity).
    bool enabled = false;
    bool selected = false;
    int width = 190;
    int height = 102;
    // The title and the summary joined by ", ".
    std::string accessibleName;
    // "Valgt" when selected, else empty.
    std::string accessibleValue;

    friend bool operator==(const GestureCardItem&, const GestureCardItem&) = default;
};

} // namespace kavo
