#pragma once

#include <functional>

namespace kavo {

// Whether the program may record from the microphone. Main thread only.
class MicrophoneAccess {
public:
    enum class Status { authorized, denied, notDetermined };

    virtual ~MicrophoneAccess() = default;

    virtual Status status() const = 0;
    // Asks the user where the desktop asks at all; `answered` runs on the
    // main thread once the status is settled.
    virtual void request(std::function<void()> answered) = 0;
};

} // namespace kavo
