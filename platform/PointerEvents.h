#pragma once

#include "platform/PointerEvent.h"
#include "platform/Subscription.h"

#include <functional>

namespace kavo {

// The pointer half of a global input monitor: moves, button presses and
// scrolls anywhere on the desktop, this program's own windows included.
// Main thread only.
class PointerEvents {
public:
    virtual ~PointerEvents() = default;

    virtual Subscription watch(std::function<void(const PointerEvent&)> handler) = 0;
};

} // namespace kavo
