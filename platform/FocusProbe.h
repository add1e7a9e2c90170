#pragma once

#include "platform/FocusSnapshot.h"

#include <optional>

namespace kavo {

// Reads where the keyboard focus is, in whichever application has it. Main
// thread only; a call gives up quickly on an application that does not
// answer.
class FocusProbe {
public:
    virtual ~FocusProbe() = default;

    // Whether this session lets the program see other applications' focus.
    virtual bool isAvailable() const = 0;
    // The focus now; none when no application is frontmost.
    virtual std::optional<FocusSnapshot> snapshot() = 0;
};

} // namespace kavo
