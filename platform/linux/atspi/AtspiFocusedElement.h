#pragma once

#include "platform/FocusSnapshot.h"

#include <optional>
#include <string>

namespace kavo {

// The element that has the keyboard focus, as the application describes it
// over AT-SPI.
struct AtspiFocusedElement {
    // "atspi:<bus name>:<object path>": stable for as long as the element
    // lives.
    std::string id;
    bool password = false;
    bool terminal = false;
    // Selection 0 of its text, else the caret; none without text.
    std::optional<TextRange> selection;
    // The application's own name for itself.
    std::string applicationName;
};

} // namespace kavo
