#pragma once

#include "platform/FocusProbe.h"

namespace kavo {

// The focus as a test sets it.
class FakeFocusProbe final : public FocusProbe {
public:
    bool available = true;
    std::optional<FocusSnapshot> focus;

    bool isAvailable() const override { return available; }
    std::optional<FocusSnapshot> snapshot() override { return focus; }
};

} // namespace kavo
