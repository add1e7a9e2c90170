#pragma once

#include "platform/HandlerList.h"
#include "platform/SystemEvents.h"

namespace kavo {

// System notices a test sends by hand.
class FakeSystemEvents final : public SystemEvents {
public:
    Subscription onWillSleep(std::function<void()> handler) override {
        return willSleep_.add([handler = std::move(handler)](int) { handler(); });
    }
    void sleep() const { willSleep_.emit(0); }

private:
    HandlerList<int> willSleep_;
};

} // namespace kavo
