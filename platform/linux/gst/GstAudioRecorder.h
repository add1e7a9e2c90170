#pragma once

#include "platform/AudioRecorder.h"
#include "platform/Lifetime.h"

#include <cstdint>
#include <memory>

namespace kavo {

class MainQueue;

// AudioRecorder on GStreamer: the default PulseAudio (or PipeWire-pulse)
// input, 24 kHz mono, AAC at 64 kbit/s in MPEG-4, one fresh pipeline per
// recording. Breaks are reported through `queue`, which must outlive the
// recorder.
class GstAudioRecorder final : public AudioRecorder {
public:
    explicit GstAudioRecorder(MainQueue& queue);
    ~GstAudioRecorder() override;
    GstAudioRecorder(const GstAudioRecorder&) = delete;
    GstAudioRecorder& operator=(const GstAudioRecorder&) = delete;

    // Initialises GStreamer and loads every element a recording uses. The
    // encoder's libraries take ~150 ms to load the first time, which would
    // otherwise delay the first key press: run this on
    // MainQueue::background at start-up. Any thread; safe to repeat.
    static void warmUp();

    void start(const std::filesystem::path& file, std::function<void()> onBroken) override;
    double currentTime() const override;
    double averagePower() const override;
    double stop() override;
    bool isRecording() const override { return recording_ != nullptr; }

private:
    struct Recording;

    void broken(std::uint64_t generation);

    MainQueue& queue_;
    std::unique_ptr<Recording> recording_;
    std::uint64_t generation_ = 0;
    Lifetime lifetime_;
};

} // namespace kavo
