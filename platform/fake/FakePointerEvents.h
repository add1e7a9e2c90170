#pragma once

#include "platform/PointerEvents.h"
#include "platform/HandlerList.h"

namespace kavo {

// Pointer events a test moves and clicks by hand.
class FakePointerEvents final : public PointerEvents {
public:
    Subscription watch(std::function<void(const PointerEvent&)> handler) override {
        return watchers_.add(std::move(handler));
    }

    void emit(const PointerEvent& event) const { watchers_.emit(event); }
    std::size_t watcherCount() const { return watchers_.size(); }

private:
    HandlerList<const PointerEvent&> watchers_;
};

} // namespace kavo
