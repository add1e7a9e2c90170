#pragma once

#include <filesystem>
#include <optional>

namespace kavo {

// Plays one recording at a time. Main thread only.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Starts playing `file` from the beginning, stopping what played
    // before. False, with nothing playing, when the file cannot be played
    // (missing, not audio); decided before returning.
    virtual bool play(const std::filesystem::path& file) = 0;
    virtual void stop() = 0;
    // Playing and not yet at the end.
    virtual bool isPlaying() const = 0;
    // The length of a recording in seconds, or none when it cannot be read.
    virtual std::optional<double> duration(const std::filesystem::path& file) = 0;
};

} // namespace kavo
