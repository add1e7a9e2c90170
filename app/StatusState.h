#pragma once

#include <string>

namespace kavo {

// What the tray icon shows: its bars bright while dictation is on and
// dimmed while it is paused, the small star while gestures are on, and a
// tooltip (also its accessible name) with both features' states, always in
// Danish.
struct StatusState {
    bool active = true;
    bool star = false;
    std::string tooltip;

    static StatusState of(bool dictationEnabled, bool gesturesEnabled);

    friend bool operator==(const StatusState&, const StatusState&) = default;
};

} // namespace kavo
