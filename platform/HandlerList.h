#pragma once

#include "platform/Subscription.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kavo {

// The handlers of one event source. A subscription may outlive the source
// (it then ends nothing), and a handler may end its own or another watch
// while an event is delivered.
template <class Arg> class HandlerList {
public:
    using Handler = std::function<void(Arg)>;

    Subscription add(Handler handler) {
        const std::uint64_t id = state_->next++;
        state_->handlers.emplace(id, std::move(handler));
        return Subscription([weak = std::weak_ptr<State>(state_), id] {
            if (auto state = weak.lock()) state->handlers.erase(id);
        });
    }

    void emit(Arg arg) const {
        std::vector<std::uint64_t> ids;
        ids.reserve(state_->handlers.size());
        for (const auto& entry : state_->handlers)
            ids.push_back(entry.first);
        for (auto id : ids) {
            auto it = state_->handlers.find(id);
            if (it == state_->handlers.end()) continue;
            // A copy: the handler may end its own watch while it runs.
            Handler handler = it->second;
            handler(arg);
        }
    }

    bool empty() const { return state_->handlers.empty(); }
    std::size_t size() const { return state_->handlers.size(); }

private:
    struct State {
        std::uint64_t next = 0;
        std::map<std::uint64_t, Handler> handlers;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace kavo
