/*
 * Records nothing: start creates the target file and remembers its path, stop returns time and
 * counts stops, and breakRecording runs the callback given to start, once.
 */
#include "platform/fake/FakeAudioRecorder.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace kavo {

void FakeAudioRecorder::start(const std::filesystem::path& file, std::function<void()> onBroken) {
    // A queued refusal fails just this start, then clears.
    if (auto refusal = std::exchange(refuseNextStart, std::nullopt))
        throw std::runtime_error(*refusal);
    // With O_EXCL, a file that already exists makes start throw.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), file.string());
    (void)::write(fd, "ftyp", 4);
    ::close(fd);
    onBroken_ = std::move(onBroken);
    recording_ = true;
    started_.push_back(file);
}

double FakeAudioRecorder::stop() {
    if (!recording_) return 0;
    recording_ = false;
    ++stops_;
    onBroken_ = nullptr;
    return time;
}

void FakeAudioRecorder::breakRecording() {
    if (!recording_) return;
    recording_ = false;
    // The callback is cleared before it runs, so it never runs twice.
    if (auto broken = std::exchange(onBroken_, nullptr)) broken();
}

} // namespace kavo
