#pragma once

#include "platform/KeyCode.h"
#include "platform/Subscription.h"

#include <functional>
#include <optional>
#include <string>

namespace kavo {

// What the keys type on the keyboard layout in use. Main thread only.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // The text (UTF-8) the key types with no modifier held, as the layout
    // has it: lower case where the layout has cases. Absent when the key
    // types nothing, is a dead key, or names no position on this keyboard.
    virtual std::optional<std::string> character(KeyCode key) const = 0;
    // `handler` runs on the main thread after the layout changed, until the
    // subscription ends.
    virtual Subscription onChange(std::function<void()> handler) = 0;
};

} // namespace kavo
