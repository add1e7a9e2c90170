#pragma once

#include "app/Readiness.h"

#include <optional>
#include <string>
#include <vector>

namespace kavo {

// Everything the popover shows at one moment, top to bottom.
struct MenuState {
    // One row of the Redar section.
    struct GestureRow {
        std::string title;
        std::string summary;

        friend bool operator==(const GestureRow&, const GestureRow&) = default;
    };

    Readiness readiness;

    // The usage button.
    std::string danishCost;
    std::string tokensLine;
    std::string usageAccessibleLabel;
    std::string usageHelp;

    // The Voice section.
    bool voiceEnabled = true;
    bool smartText = true;
    std::string keyTitle;

    // The latest text; copying it needs some.
    std::string lastText;
    bool canCopy = false;

    // The Redar section: the pause line while off, else one row per
    // visible gesture.
    bool redarEnabled = true;
    std::optional<std::string> redarPausedLine;
    std::vector<GestureRow> gestureRows;

    friend bool operator==(const MenuState&, const MenuState&) = default;
};

} // namespace kavo
