#pragma once

#include "dictation/CapsuleMode.h"

#include <string>

namespace kavo {

// One of the capsule's two round buttons.
struct CapsuleButtonState {
    std::string title;
    std::string toolTip;
    std::string accessibleName;
    bool showsCheck = false;
    bool showsMicrophone = false;
    bool hidden = false;

    friend bool operator==(const CapsuleButtonState&, const CapsuleButtonState&) = default;
};

// Everything the capsule view draws; the view decides nothing itself.
struct CapsuleState {
    CapsuleMode mode = CapsuleMode::idle;
    // Input level, 0...1, for the bars while recording.
    double level = 0;
    // Seconds on the animation clock.
    double time = 0;
    // The paste chord under "Kopieret" ("Ctrl V").
    std::string pasteShortcut;
    std::string toolTip;
    std::string accessibleName;
    CapsuleButtonState left;
    CapsuleButtonState right;

    friend bool operator==(const CapsuleState&, const CapsuleState&) = default;
};

} // namespace kavo
