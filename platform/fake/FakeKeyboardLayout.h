#pragma once

#include "platform/HandlerList.h"
#include "platform/KeyboardLayout.h"

#include <map>
#include <string>
#include <utility>

namespace kavo {

// A layout a test writes out key by key; keys it leaves out type nothing.
class FakeKeyboardLayout final : public KeyboardLayout {
public:
    FakeKeyboardLayout() = default;
    explicit FakeKeyboardLayout(std::map<KeyCode, std::string> characters)
        : characters_(std::move(characters)) {}

    std::optional<std::string> character(KeyCode key) const override {
        auto it = characters_.find(key);
        if (it == characters_.end()) return std::nullopt;
        return it->second;
    }
    Subscription onChange(std::function<void()> handler) override {
        return changes_.add([handler = std::move(handler)](int) { handler(); });
    }

    // Switches to another layout and tells the subscribers.
    void switchTo(std::map<KeyCode, std::string> characters) {
        characters_ = std::move(characters);
        changes_.emit(0);
    }
    bool hasSubscribers() const { return !changes_.empty(); }

private:
    std::map<KeyCode, std::string> characters_;
    HandlerList<int> changes_;
};

} // namespace kavo
