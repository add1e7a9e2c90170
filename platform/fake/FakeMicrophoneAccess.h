#pragma once

#include "platform/MicrophoneAccess.h"

namespace kavo {

// Microphone access as a test sets it; requests are counted and answered at
// once.
class FakeMicrophoneAccess final : public MicrophoneAccess {
public:
    Status current = Status::authorized;
    int requests = 0;

    Status status() const override { return current; }
    void request(std::function<void()> answered) override {
        ++requests;
        if (answered) answered();
    }
};

} // namespace kavo
