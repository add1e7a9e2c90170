#pragma once

#include "platform/MicrophoneAccess.h"

namespace kavo {

// Microphone access on a native Linux desktop: the sound server lets every
// program of the user's session record, so there is nothing to ask and
// access is always granted. (A sandboxed build would ask the desktop portal
// here.)
class PulseMicrophoneAccess final : public MicrophoneAccess {
public:
    Status status() const override { return Status::authorized; }
    void request(std::function<void()> answered) override {
        if (answered) answered();
    }
};

} // namespace kavo
