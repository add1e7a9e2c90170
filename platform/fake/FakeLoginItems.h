#pragma once

#include "platform/LoginItems.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace kavo {

// LoginItems with a status the test sets. A successful register or
// unregister moves the status as the desktop would; with `failure` set both
// throw it instead and change nothing. Calls are counted either way.
class FakeLoginItems final : public LoginItems {
public:
    Status status() const override { return current; }

    void registerApp() override {
        ++registers;
        if (failure) throw std::runtime_error(*failure);
        current = Status::enabled;
    }

    void unregisterApp() override {
        ++unregisters;
        if (failure) throw std::runtime_error(*failure);
        current = Status::notRegistered;
    }

    Status current = Status::notRegistered;
    std::optional<std::string> failure;
    int registers = 0;
    int unregisters = 0;
};

} // namespace kavo
