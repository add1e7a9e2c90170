/*
 * Checks AudioCapture on its own, over a fake recorder and a temporary LocalFiles root. It covers
 * the file name per dictation id and the folder permissions. It also checks what a stopped capture
 * reports, how start failures surface, and that a broken recording reaches onFailure only once.
 */
#include "dictation/AudioCapture.h"

#include "platform/fake/FakeAudioRecorder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <vector>

namespace kavo {
namespace {

namespace fs = std::filesystem;

class AudioCaptureTest : public ::testing::Test {
protected:
    testsupport::TempFolder temp;
    LocalFiles files{temp.path() / "share"};
    FakeAudioRecorder recorder;
    // Declared after recorder and files, so both exist when capture is built from them.
    AudioCapture capture{recorder, files};
    std::vector<std::string> failures;

    void SetUp() override {
        // Failure texts are collected so the tests can count how often onFailure fires.
        capture.onFailure = [this](const std::string& text) { failures.push_back(text); };
    }
};

TEST_F(AudioCaptureTest, EachRecordingGetsAFileNamedAfterItsDictation) {
    // A fixed id checks the exact file name, the id string plus .m4a; the second id is random.
    const Uuid first = *Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const Uuid second = Uuid::random();
    capture.start(first);
    EXPECT_EQ(capture.url(), files.audio() / "E621E1F8-C36C-495A-93FC-0C247A3E6E5F.m4a");
    // The audio folder is created on start with owner-only 0700 permissions.
    EXPECT_EQ(testsupport::permissions(files.audio()), 0700u);
    recorder.time = 2.5;
    recorder.power = -20;
    EXPECT_DOUBLE_EQ(capture.currentTime(), 2.5);
    EXPECT_DOUBLE_EQ(capture.averagePower(), -20);
    EXPECT_DOUBLE_EQ(capture.stop(), 2.5);

    // Nothing running: no time, the quiet level, and the last file stays.
    EXPECT_DOUBLE_EQ(capture.stop(), 0);
    EXPECT_DOUBLE_EQ(capture.currentTime(), 0);
    // -80 is what averagePower reports while nothing is recording.
    EXPECT_DOUBLE_EQ(capture.averagePower(), -80);
    EXPECT_EQ(capture.url(), files.audio() / (first.uuidString() + ".m4a"));

    capture.start(second);
    EXPECT_EQ(capture.url(), files.audio() / (second.uuidString() + ".m4a"));
    // Starting the second recording leaves the first file on disk.
    EXPECT_TRUE(fs::exists(files.audio() / (first.uuidString() + ".m4a")));
    EXPECT_TRUE(fs::exists(*capture.url()));
}

TEST_F(AudioCaptureTest, AStartWhileRecordingStopsTheRunningRecorderFirst) {
    capture.start(Uuid::random());
    capture.start(Uuid::random());
    EXPECT_EQ(recorder.stops(), 1);
    EXPECT_TRUE(capture.isRecording());
}

TEST_F(AudioCaptureTest, ARecorderThatCannotStartGivesTheMicrophoneText) {
    const Uuid id = Uuid::random();
    capture.start(id);
    capture.stop();
    recorder.refuseNextStart = "no sound server";
    // The refusal is thrown with the microphone text. Nothing is left recording, and url() still
    // points at the earlier file.
    try {
        capture.start(Uuid::random());
        ADD_FAILURE() << "the start was accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "Mikrofonen kunne ikke starte. Kontrollér lydinput i lydindstillingerne.");
    }
    EXPECT_FALSE(capture.isRecording());
    EXPECT_EQ(capture.url(), files.audio() / (id.uuidString() + ".m4a"));

    // The folders' own error comes through as it is.
    fs::remove_all(files.dataFolder());
    // A plain file at the data folder's path makes start's folder creation fail.
    testsupport::writeFile(files.dataFolder(), "a file where the folder should be");
    EXPECT_THROW(capture.start(Uuid::random()), std::system_error);
}

TEST_F(AudioCaptureTest, ABrokenRecordingIsReportedOnce) {
    capture.start(Uuid::random());
    recorder.breakRecording();
    EXPECT_EQ(failures,
              std::vector<std::string>{"Lydoptagelsen blev afbrudt. Kontrollér mikrofonen."});
    EXPECT_FALSE(capture.isRecording());
    // The capture stopped recording at the first break, so a second break adds no failure.
    recorder.breakRecording();
    EXPECT_EQ(failures.size(), 1u);
}

} // namespace
} // namespace kavo
