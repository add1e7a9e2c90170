#pragma once

#include "platform/KeyEvent.h"
#include "platform/Subscription.h"

#include <functional>

namespace kavo {

// The keyboard half of a global input monitor: every key event of the
// session, including those in this program's own windows. Main thread only.
class KeyEvents {
public:
    virtual ~KeyEvents() = default;

    // Whether the session lets this program see and post global keys (an X
    // display with XInput 2.2 and XTest). Without it watch() delivers nothing.
    virtual bool isAvailable() const = 0;
    // `handler` runs on the main thread for each event until the
    // subscription ends.
    virtual Subscription watch(std::function<void(const KeyEvent&)> handler) = 0;
};

} // namespace kavo
