#pragma once

#include <string>

namespace kavo {

// The popover's header line: whether dictation can start now and, when it
// cannot, the one thing to fix first. Phases come before everything, the
// pause switch before the permissions, so a paused app never nags about a
// missing permission.
struct Readiness {
    // Colour roles; the view maps them to the palette once.
    enum class Tone { pink, green, orange, secondary };

    // What the line is decided from.
    struct Facts {
        bool recording = false;
        bool processing = false;
        bool dictationEnabled = true;
        bool gesturesEnabled = true;
        bool hasKey = true;
        bool microphoneGranted = true;
        bool accessibilityGranted = true;
        bool shortcutReady = true;
    };

    std::string line;
    Tone tone = Tone::green;

    static Readiness of(const Facts& facts);

    friend bool operator==(const Readiness&, const Readiness&) = default;
};

} // namespace kavo
