#pragma once

#include "platform/HandlerList.h"
#include "platform/SystemEvents.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kavo {

// System notices a test sends by hand, and the sleep delays held now.
class FakeSystemEvents final : public SystemEvents {
public:
    Subscription onWillSleep(std::function<void()> handler) override {
        return willSleep_.add([handler = std::move(handler)](int) { handler(); });
    }
    void sleep() const { willSleep_.emit(0); }

    Subscription onWake(std::function<void()> handler) override {
        return woke_.add([handler = std::move(handler)](int) { handler(); });
    }
    void wake() const { woke_.emit(0); }
    std::size_t watchers() const { return willSleep_.size() + woke_.size(); }

    Subscription delaySleep(const std::string& why) override {
        const std::uint64_t id = delays_->next++;
        delays_->held.emplace(id, why);
        return Subscription([weak = std::weak_ptr<Delays>(delays_), id] {
            if (auto delays = weak.lock()) delays->held.erase(id);
        });
    }
    // How many delays are held now.
    int heldDelays() const { return static_cast<int>(delays_->held.size()); }
    // Why each held delay was taken, oldest first.
    std::vector<std::string> delayReasons() const {
        std::vector<std::string> reasons;
        for (const auto& entry : delays_->held)
            reasons.push_back(entry.second);
        return reasons;
    }

private:
    struct Delays {
        std::uint64_t next = 0;
        std::map<std::uint64_t, std::string> held;
    };

    HandlerList<int> willSleep_;
    HandlerList<int> woke_;
    // Shared with the handles, which may outlive the fake.
    std::shared_ptr<Delays> delays_ = std::make_shared<Delays>();
};

} // namespace kavo
