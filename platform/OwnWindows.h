#pragma once

#include "platform/Point.h"

namespace kavo {

// This program's own windows on screen, so that input aimed at them (a click
// on the recording capsule, say) is told apart from work in other apps.
class OwnWindows {
public:
    virtual ~OwnWindows() = default;

    // Whether `location` (desktop space) lies in one of our visible windows.
    virtual bool contains(Point location) const = 0;
    // A modal dialog of ours is open.
    virtual bool hasModalWindow() const = 0;
    // One of our visible windows has a dialog attached to it (a window-modal
    // dialog, the Linux sheet).
    virtual bool hasSheet() const = 0;
    // The dictation recording capsule is on screen.
    virtual bool recordingPanelVisible() const = 0;
};

} // namespace kavo
