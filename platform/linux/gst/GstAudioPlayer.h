#pragma once

#include "platform/AudioPlayer.h"
#include "platform/Lifetime.h"

#include <cstdint>
#include <memory>

namespace kavo {

class MainQueue;

// AudioPlayer on GStreamer's playbin, playing to the default output. The
// end of a file is learnt through `queue`, which must outlive the player.
class GstAudioPlayer final : public AudioPlayer {
public:
    explicit GstAudioPlayer(MainQueue& queue);
    ~GstAudioPlayer() override;
    GstAudioPlayer(const GstAudioPlayer&) = delete;
    GstAudioPlayer& operator=(const GstAudioPlayer&) = delete;

    bool play(const std::filesystem::path& file) override;
    void stop() override;
    bool isPlaying() const override { return playback_ != nullptr; }
    std::optional<double> duration(const std::filesystem::path& file) override;

private:
    struct Playback;

    void ended(std::uint64_t generation);

    MainQueue& queue_;
    std::unique_ptr<Playback> playback_;
    std::uint64_t generation_ = 0;
    Lifetime lifetime_;
};

} // namespace kavo
