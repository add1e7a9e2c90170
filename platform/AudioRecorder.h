#pragma once

#include <filesystem>
#include <functional>

namespace kavo {

// Records the default audio input to AAC (64 kbit/s, 24 kHz, mono) in an
// MPEG-4 file. Main thread only.
class AudioRecorder {
public:
    virtual ~AudioRecorder() = default;

    // Creates `file` readable by its owner only (0600) before the first byte
    // is written and starts capturing into it. Throws, with nothing left
    // running and no file left behind, when it cannot start. `onBroken` runs
    // on the main thread if this recording breaks before stop().
    virtual void start(const std::filesystem::path& file, std::function<void()> onBroken) = 0;
    // Seconds of audio captured so far; 0 when idle.
    virtual double currentTime() const = 0;
    // The input level over the last tenth of a second, in dBFS, -160...0.
    virtual double averagePower() const = 0;
    // Ends the recording with the file complete; its length in seconds, or
    // 0 when nothing was recording.
    virtual double stop() = 0;
    virtual bool isRecording() const = 0;
};

} // namespace kavo
