#pragma once

namespace kavo {

// Short sounds of the program's own. Main thread only; never blocks.
class SoundEffects {
public:
    virtual ~SoundEffects() = default;

    // The short click that says a recording has started.
    virtual void recordingStarted() = 0;
};

} // namespace kavo
