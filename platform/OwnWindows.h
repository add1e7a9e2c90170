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
};

} // namespace kavo
