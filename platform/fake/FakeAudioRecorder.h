#pragma once

#include "platform/AudioRecorder.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavo {

// A recorder that writes a few bytes where it is told and reports the time
// and level a test sets.
class FakeAudioRecorder final : public AudioRecorder {
public:
    // When set, the next start() throws this and creates nothing.
    std::optional<std::string> refuseNextStart;
    double time = 0;
    double power = -160;

    void start(const std::filesystem::path& file, std::function<void()> onBroken) override;
    double currentTime() const override { return recording_ ? time : 0; }
    double averagePower() const override { return power; }
    double stop() override;
    bool isRecording() const override { return recording_; }

    // Breaks the recording now, as a lost device would.
    void breakRecording();

    const std::vector<std::filesystem::path>& started() const { return started_; }
    int stops() const { return stops_; }

private:
    bool recording_ = false;
    std::function<void()> onBroken_;
    std::vector<std::filesystem::path> started_;
    int stops_ = 0;
};

} // namespace kavo
