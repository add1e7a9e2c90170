#pragma once

#include "platform/AudioPlayer.h"

#include <map>
#include <string>

namespace kavo {

// Plays the files a test declares playable, for as long as the test says.
class FakeAudioPlayer final : public AudioPlayer {
public:
    // Playable files and their length in seconds.
    std::map<std::filesystem::path, double> playable;
    std::filesystem::path playing;
    bool running = false;

    bool play(const std::filesystem::path& file) override {
        running = false;
        if (!playable.count(file)) return false;
        playing = file;
        running = true;
        return true;
    }
    void stop() override { running = false; }
    bool isPlaying() const override { return running; }
    std::optional<double> duration(const std::filesystem::path& file) override {
        auto it = playable.find(file);
        if (it == playable.end()) return std::nullopt;
        return it->second;
    }
    // The file played to its end.
    void finish() { running = false; }
};

} // namespace kavo
