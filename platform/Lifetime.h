#pragma once

#include <memory>
#include <utility>

namespace kavo {

// Lets callbacks that can outlive their owner do nothing once it is gone.
// The owner keeps a Lifetime as a member; guard() wraps a callback so that it
// runs only while that member still exists. Destroy or reset() it first in
// the owner's destructor when other members are torn down before it.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    std::weak_ptr<void> token() const { return alive_; }
    void reset() { alive_.reset(); }

    template <class F> auto guard(F f) const {
        return [weak = token(), f = std::move(f)](auto&&... args) mutable {
            if (weak.expired()) return;
            f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<void> alive_ = std::make_shared<char>(0);
};

} // namespace kavo
