#pragma once

#include "platform/Point.h"
#include "platform/Screen.h"

#include <vector>

namespace kavo {

// The displays of the desktop and where the pointer is, in desktop space.
// Main thread only.
class Displays {
public:
    virtual ~Displays() = default;

    // The primary display first; empty without a display.
    virtual std::vector<Screen> screens() const = 0;
    virtual Point pointerLocation() const = 0;
};

} // namespace kavo
