#pragma once

#include "platform/SoundEffects.h"

namespace kavo {

// Counts the sounds it was asked to play.
class FakeSoundEffects final : public SoundEffects {
public:
    int started = 0;

    void recordingStarted() override { ++started; }
};

} // namespace kavo
