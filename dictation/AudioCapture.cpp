/*
 * Wraps the platform recorder so the session records one dictation per file and can read its
 * elapsed time and input level. A generation counter ties each break report to the recording that
 * made it, so stopping or replacing a recording silences its later reports.
 */
#include "dictation/AudioCapture.h"

#include "service/VoiceError.h"

namespace kavo {

namespace {

constexpr std::string_view interruptedText = "Lydoptagelsen blev afbrudt. Kontrollér mikrofonen.";

} // namespace

AudioCapture::AudioCapture(AudioRecorder& recorder, const LocalFiles& files)
    : recorder_(recorder)
    , files_(files) {}

void AudioCapture::start(const Uuid& id) {
    files_.prepare();
    const std::string name = id.uuidString() + ".m4a";
    // A recorder left running would keep the microphone open and its file
    // growing while the session believes it idle.
    if (recorder_.isRecording()) recorder_.stop();
    // The callback captures this number; the next start or stop() moves generation_ past it.
    const std::uint64_t generation = ++generation_;
    try {
        recorder_.start(files_.audio() / name, lifetime_.guard([this, generation] {
            if (generation != generation_ || !onFailure) return;
            onFailure(std::string(interruptedText));
        }));
    } catch (...) {
        // Any recorder exception becomes the microphone error.
        throw VoiceError::microphoneFailed();
    }
    // Set only once start succeeded, so a failed start keeps the previous path.
    url_ = files_.audio() / name;
}

double AudioCapture::stop() {
    if (!recorder_.isRecording()) return 0;
    ++generation_;
    return recorder_.stop();
}

double AudioCapture::currentTime() const {
    return recorder_.isRecording() ? recorder_.currentTime() : 0;
}

double AudioCapture::averagePower() const {
    return recorder_.isRecording() ? recorder_.averagePower() : -80;
}

} // namespace kavo
