#pragma once

#include <functional>
#include <utility>

namespace kavo {

// Ends a watch (on key events, pointer events, system events ...) when
// dropped or cancelled. Move-only: exactly one owner ends each watch, once.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end)
        : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept
        : end_(std::exchange(other.end_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel() {
        if (auto end = std::exchange(end_, nullptr)) end();
    }
    bool isActive() const { return static_cast<bool>(end_); }

private:
    std::function<void()> end_;
};

} // namespace kavo
