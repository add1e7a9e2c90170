/*
 * Hands key events a test emits by hand to the handlers registered through watch().
 */
#pragma once

#include "platform/KeyEvents.h"
#include "platform/HandlerList.h"

namespace kavo {

// Key events a test types by hand.
class FakeKeyEvents final : public KeyEvents {
public:
    // Only changes what isAvailable() reports; watch() and emit() work either way.
    bool available = true;

    bool isAvailable() const override { return available; }
    Subscription watch(std::function<void(const KeyEvent&)> handler) override {
        return watchers_.add(std::move(handler));
    }

    void emit(const KeyEvent& event) const { watchers_.emit(event); }
    std::size_t watcherCount() const { return watchers_.size(); }

private:
    HandlerList<const KeyEvent&> watchers_;
};

} // namespace kavo
