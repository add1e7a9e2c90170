#pragma once

#include "platform/Lifetime.h"
#include "platform/SoundEffects.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kavo {

class MainQueue;

// SoundEffects on GStreamer, to the default output. The click is made
// here, in code, and one is kept prerolled so a key press only has to
// un-pause it. Ends of clicks are learnt through `queue`, which must outlive
// this object. Without a sound server nothing is heard and nothing fails.
class GstSoundEffects final : public SoundEffects {
public:
    explicit GstSoundEffects(MainQueue& queue);
    ~GstSoundEffects() override;
    GstSoundEffects(const GstSoundEffects&) = delete;
    GstSoundEffects& operator=(const GstSoundEffects&) = delete;

    // Prerolls the first click, so even the first one starts at once. Main
    // thread; optional.
    void prepare();
    void recordingStarted() override;

private:
    struct Click;

    std::unique_ptr<Click> makeClick();
    void ended(std::uint64_t id);

    MainQueue& queue_;
    std::unique_ptr<Click> ready_;
    std::vector<std::unique_ptr<Click>> playing_;
    std::uint64_t lastId_ = 0;
    Lifetime lifetime_;
};

} // namespace kavo
