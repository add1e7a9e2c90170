#pragma once

#include "core/Uuid.h"
#include "platform/AudioRecorder.h"
#include "platform/Lifetime.h"
#include "service/LocalFiles.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kavo {

// Records one dictation at a time into "<id>.m4a" in the audio folder and
// lets the session read the elapsed time and the input level. Main thread
// only.
class AudioCapture {
public:
    AudioCapture(AudioRecorder& recorder, const LocalFiles& files);
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Called with the user-facing text when a running recording breaks.
    std::function<void(const std::string&)> onFailure;

    // Prepares the folders and starts recording the dictation `id`. A
    // recording still running is stopped first. Throws the folders' error,
    // or the microphone text when the recorder cannot start.
    void start(const Uuid& id);
    // The recording's length in seconds (0 when none runs); the file of the
    // last recording stays in url().
    double stop();

    bool isRecording() const { return recorder_.isRecording(); }
    const std::optional<std::filesystem::path>& url() const { return url_; }
    // Elapsed seconds of the running recording, 0 without one.
    double currentTime() const;
    // The input level in decibels, -80 without a recording.
    double averagePower() const;

private:
    AudioRecorder& recorder_;
    const LocalFiles& files_;
    std::optional<std::filesystem::path> url_;
    // Which recording a break report belongs to: one that was stopped or
    // replaced must not cancel the dictation that came after it.
    std::uint64_t generation_ = 0;
    Lifetime lifetime_;
};

} // namespace kavo
