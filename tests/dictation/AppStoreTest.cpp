/*
 * Drives the dictation session end to end through fake platform services. DictationRig answers the
 * transcription and rewrite HTTP calls from its own fields and logs each URL, and hold() presses
 * and releases the dictation key with the fake recorder clock set to the hold length. Each test
 * then advances or drains the fake main queue so recording, transcription, rewrite, copy and paste
 * run in turn. It then checks the phase, the status line, history, usage entries, audio files and
 * posted keys. Several tests loop over case tables and build a fresh rig per case when state from
 * one case would leak into the next.
 */
#include "dictation/AppStore.h"

#include "platform/fake/FakeAudioPlayer.h"
#include "platform/fake/FakeAudioRecorder.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeDefaultsDomain.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeDisplays.h"
#include "platform/fake/FakeFocusProbe.h"
#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeInstalledApps.h"
#include "platform/fake/FakeKeyEvents.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeKeyState.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeLoginItems.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeMicrophoneAccess.h"
#include "platform/fake/FakeOwnWindows.h"
#include "platform/fake/FakePasteKeys.h"
#include "platform/fake/FakePointerEvents.h"
#include "platform/fake/FakeResources.h"
#include "platform/fake/FakeSecretStore.h"
#include "platform/fake/FakeSoundEffects.h"
#include "platform/fake/FakeSystemEvents.h"
#include "platform/fake/FakeSystemVersion.h"
#include "platform/fake/FakeWindowControl.h"
#include "platform/fake/FakeWorkspace.h"
#include "service/Keychain.h"
#include "service/OpenAIClient.h"
#include "tests/core/TraceBuilder.h"
#include "tests/dictation/RecordingPanel.h"
#include "tests/support/SessionRig.h"
#include "tests/support/TempFolder.h"
#include "tests/trakko/FakeFeedbackViews.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kavo {
namespace {

namespace fs = std::filesystem;
using Phase = AppStore::Phase;

// Key code the tests use for the dictation key. hold() and the gesture test send it in
// flagsChanged events, with Modifier::option for the press and 0 for the release.
constexpr KeyCode leftOption = 58;

// Builds a transcription reply from the JSON-encoded text and a duration usage block. The tests
// see it recorded as the "transcription" usage entry.
std::string transcriptionReply(const std::string& text) {
    return R"({"text":)" + encodeJson(text) + R"(,"usage":{"type":"duration","seconds":2}})";
}

// Builds a completed rewrite reply whose single output_text content carries the text, plus a token
// usage block. With the default fields it yields "**Hej** med dig.", which the session stores as
// "Hej med dig." once the emphasis marks are removed.
std::string rewriteReply(const std::string& text) {
    return R"({"status":"completed","output":[{"type":"message","content":[{"type":"output_text","text":)" +
           encodeJson(text) +
           R"(}]}],"usage":{"input_tokens":10,"output_tokens":5,"total_tokens":15}})";
}

// The session with a stand-in for OpenAI that answers from `transcript`
// and `rewritten` and notes every URL asked.
struct DictationRig : testsupport::SessionRig {
    DictationRig() {
        // Every request goes through this handler. A URL ending in the transcription path gets
        // transcriptionStatus and the transcript, and any other URL is answered as the rewrite
        // call. The URL is appended to requests first, so calls are counted even when the status
        // makes them fail.
        http->respondWith([this](const HttpRequest& request) {
            requests.push_back(request.url);
            if (request.url.ends_with("/v1/audio/transcriptions"))
                return HttpResponse{transcriptionStatus, transcriptionReply(transcript),
                                    request.url};
            return HttpResponse{rewriteStatus, rewriteReply(rewritten), request.url};
        });
    }

    // Holds the dictation key for `seconds`, as the user would.
    void hold(double seconds) {
        // Touches session() first, as the gesture test also does, so a session is in place before
        // the key events are emitted.
        session();
        // keyState.held mirrors the emitted flags, so anything that polls the live modifier state
        // agrees with the events. It is cleared before the release event for the same reason.
        keyState.held = Modifier::option;
        keys.emit({KeyEvent::Type::flagsChanged, leftOption, Modifier::option});
        // The recorder clock is set before the queue advances, so the length read at release is
        // exactly `seconds`. A 0.39 hold therefore measures 0.39, just under the cutoff.
        recorder.time = seconds;
        queue.advance(seconds);
        keyState.held = 0;
        keys.emit({KeyEvent::Type::flagsChanged, leftOption, 0});
    }

    // The padding is trimmed away: the record's rawText comes out as "hej med dig".
    std::string transcript = "  hej med dig  ";
    std::string rewritten = "**Hej** med dig.";
    // Any status other than 200 makes the matching call fail. The outcome table uses 401 for
    // transcription and 500 for the rewrite.
    long transcriptionStatus = 200;
    long rewriteStatus = 200;
    // Filled in arrival order. Whether it is empty shows whether processing reached the network at
    // all.
    std::vector<std::string> requests;
};

// Mixing the rig into the gtest fixture gives TEST_F bodies direct access to the rig's fakes and
// helpers.
class AppStoreTest : public ::testing::Test, public DictationRig {};

// Right after the release the session is processing and the start sound has played once. Draining
// the queue runs transcription, then the rewrite, then the copy and the Ctrl+V paste into the
// focused application. The record keeps the raw and cleaned text, the 1.0 s duration and the audio
// file. Usage lists the smart entry before the transcription entry.
TEST_F(AppStoreTest, AHeldKeyDictatesIntoTheFocusedField) {
    hold(1.0);
    EXPECT_EQ(session().phase(), Phase::processing);
    EXPECT_EQ(session().status(), "Gør din stemme til tekst …");
    EXPECT_EQ(sounds.started, 1);
    queue.runUntilIdle();

    EXPECT_EQ(session().phase(), Phase::idle);
    EXPECT_EQ(session().status(), "Sendt til tekstfelt · også klar med Ctrl+V");
    EXPECT_EQ(clipboard.text, "Hej med dig.");
    EXPECT_EQ(poster.posted, (std::vector<KeyStroke>{{FakePasteKeys::v, Modifier::control}}));
    ASSERT_EQ(session().store().history().size(), 1u);
    const Dictation& record = session().store().history().front();
    EXPECT_EQ(record.text, "Hej med dig.");
    EXPECT_EQ(record.rawText, "hej med dig");
    EXPECT_EQ(record.processingMode, "smart");
    EXPECT_TRUE(record.inserted);
    EXPECT_EQ(record.app, "Tekstbehandler");
    EXPECT_DOUBLE_EQ(record.duration, 1.0);
    ASSERT_TRUE(record.audioFile);
    // The audio survives a successful dictation so the record can be retried later.
    EXPECT_TRUE(fs::exists(files.audio() / *record.audioFile)) << "kept for a retry";
    ASSERT_EQ(session().store().usage().size(), 2u);
    EXPECT_EQ(session().store().usage()[0].kind, "smart");
    EXPECT_EQ(session().store().usage()[1].kind, "transcription");
    EXPECT_EQ(session().store().lastText(), "Hej med dig.");
    EXPECT_FALSE(panel.visible) << "the capsule goes once the text is in";
}

// The cutoff is inclusive at 0.4 s. A 0.39 s hold makes no request and its file is removed, while
// a 0.4 s hold reaches the network. Both cases share one rig, so the file count is compared with
// the history size rather than with zero.
TEST_F(AppStoreTest, RecordingsShorterThanFourTenthsOfASecondAreDropped) {
    struct Case {
        double seconds;
        bool processed;
    };
    for (const Case c : {Case{0.39, false}, Case{0.4, true}}) {
        // Cleared per case because the rig, and so its request log, is shared across iterations.
        requests.clear();
        hold(c.seconds);
        queue.runUntilIdle();
        EXPECT_EQ(session().phase(), Phase::idle) << c.seconds;
        EXPECT_EQ(!requests.empty(), c.processed) << c.seconds;
        if (!c.processed) {
            EXPECT_EQ(session().status(), "Optagelsen var for kort");
            EXPECT_EQ(audioFiles().size(), session().store().history().size())
                << "the short recording's file is gone";
        }
    }
}

// The length limit is checked on the periodic tick against the recorder's time. At 179.9 s the
// recording carries on; at 180.0 s the next 0.1 s tick stops it. Both requests finish inside that
// same advance, without runUntilIdle, and the record gets the full 180 s duration.
TEST_F(AppStoreTest, TheTickStopsARecordingAtThreeMinutes) {
    session().toggleRecording();
    ASSERT_EQ(session().phase(), Phase::recording);
    recorder.time = 179.9;
    queue.advance(0.1);
    EXPECT_EQ(session().phase(), Phase::recording);
    recorder.time = 180.0;
    queue.advance(0.1); // the tick stops it, and the pipeline runs through
    EXPECT_FALSE(recorder.isRecording());
    ASSERT_EQ(session().store().history().size(), 1u);
    EXPECT_DOUBLE_EQ(session().store().history().front().duration, 180.0);
    EXPECT_EQ(requests.size(), 2u);
}

// Each refusal leaves the session idle, the recorder stopped and the reason in the store error.
// Only a start from a button (fromHold false) asks for microphone access, once, and only when the
// status is notDetermined. A denied status reached from the key asks nothing.
TEST_F(AppStoreTest, StartingIsRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::function<void(DictationRig&)> setUp;
        bool fromHold;
        std::string error;
        int microphoneRequests;
    };
    const std::vector<Case> cases = {
        {"no key",
         [](DictationRig& t) {
             t.secrets->script(FakeSecretStore::Operation::exists, SecretStatus::notFound());
         },
         true, "Tilføj din OpenAI API-nøgle under API, før du dikterer.", 0},
        {"microphone refused, from the key",
         [](DictationRig& t) { t.microphone.current = MicrophoneAccess::Status::denied; }, true,
         "Giv kavo flow adgang til mikrofonen under Indstillinger.", 0},
        {"microphone refused, from a button",
         [](DictationRig& t) { t.microphone.current = MicrophoneAccess::Status::notDetermined; },
         false, "Giv kavo flow adgang til mikrofonen under Indstillinger.", 1},
        {"the recorder cannot start",
         [](DictationRig& t) { t.recorder.refuseNextStart = "no sound server"; }, true,
         "Mikrofonen kunne ikke starte. Kontrollér lydinput i lydindstillingerne.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig per case, so one case's scripted secret store or recorder refusal cannot
        // reach the next.
        DictationRig t;
        c.setUp(t);
        t.session().startRecording(c.fromHold);
        EXPECT_EQ(t.session().phase(), Phase::idle);
        EXPECT_EQ(t.session().store().error(), c.error);
        EXPECT_EQ(t.microphone.requests, c.microphoneRequests);
        EXPECT_FALSE(t.recorder.isRecording());
        // The expected page comes from the case row. Only zero microphone requests together with
        // an error starting "Tilføj" gives Page::api, which is the missing-key row. The recorder
        // row also has zero requests, but its error starts with "Mikrofonen", so it expects
        // overview.
        EXPECT_EQ(t.session().page(), c.microphoneRequests == 0 && c.error.starts_with("Tilføj")
                                          ? Page::api
                                          : Page::overview);
    }
}

// A history file holding the truncated JSON "[{" cannot be parsed. Every start is then refused
// with the local-data error and the phase stays idle.
TEST_F(AppStoreTest, UnreadableLocalDataRefusesEveryRecording) {
    testsupport::writeFile(files.dataFolder() / "history.json", "[{");
    session().startRecording(false);
    EXPECT_EQ(session().phase(), Phase::idle);
    EXPECT_EQ(session().store().error(), "De lokale data kunne ikke læses. Åbn datamappen, og "
                                         "genstart appen, når problemet er løst.");
}

// Closing the capsule or pausing while the text is on its way: the text is
// kept, but neither copied nor pasted, and the lines say so truthfully.
TEST_F(AppStoreTest, CancelOrPauseDuringProcessingKeepsTheTextOnly) {
    // Each case interrupts right after the release, while the requests are still queued. The phase
    // stays processing until the queue drains. The text then reaches lastText, but the clipboard,
    // the key poster and the capsule panel are untouched, and the status names which interruption
    // happened.
    struct Case {
        const char* name;
        std::function<void(AppStore&)> interrupt;
        std::string finalStatus;
    };
    const std::vector<Case> cases = {
        {"cancelled", [](AppStore& s) { s.cancelRecording(); },
         "Teksten er klar til manuel indsættelse"},
        {"paused", [](AppStore& s) { s.setEnabled(false); },
         "På pause · teksten er gemt til senere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DictationRig t;
        t.hold(1.0);
        c.interrupt(t.session());
        EXPECT_EQ(t.session().phase(), Phase::processing);
        t.queue.runUntilIdle();
        EXPECT_EQ(t.session().phase(), Phase::idle);
        EXPECT_EQ(t.session().store().lastText(), "Hej med dig.");
        EXPECT_FALSE(t.clipboard.text);
        EXPECT_TRUE(t.poster.posted.empty());
        EXPECT_FALSE(t.panel.visible);
        EXPECT_EQ(t.session().status(), c.finalStatus);
    }
}

// One rig per failure mode, all through the same hold and drain. A blank transcript ends after one
// request. A failed rewrite still copies the raw transcript but does not paste it. A failed
// transcription copies nothing. In every case one record stays in history, and its audio file is
// the only one on disk.
TEST_F(AppStoreTest, OutcomesOfThePipeline) {
    struct Case {
        const char* name;
        std::string transcript;
        long transcriptionStatus, rewriteStatus;
        std::string status;
        std::optional<std::string> clipboard;
        bool pasted;
        std::size_t requests;
    };
    const std::vector<Case> cases = {
        {"nothing was said", "   ", 200, 200, "Ingen tale genkendt", std::nullopt, false, 1},
        {"the rewrite failed", "hej med dig", 200, 500,
         "Smart behandling fejlede · direkte tekst bevaret", "hej med dig", false, 2},
        {"the transcription failed", "hej", 401, 200, "Optagelsen kunne ikke transskriberes",
         std::nullopt, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DictationRig t;
        t.transcript = c.transcript;
        t.transcriptionStatus = c.transcriptionStatus;
        t.rewriteStatus = c.rewriteStatus;
        t.hold(1.0);
        t.queue.runUntilIdle();
        EXPECT_EQ(t.session().status(), c.status);
        EXPECT_EQ(t.clipboard.text, c.clipboard);
        EXPECT_EQ(!t.poster.posted.empty(), c.pasted);
        EXPECT_EQ(t.requests.size(), c.requests);
        ASSERT_EQ(t.session().store().history().size(), 1u) << "kept for a retry";
        const Dictation& record = t.session().store().history().front();
        EXPECT_EQ(t.audioFiles(), std::vector<fs::path>{*record.audioFile});
        // Only the transcription-failure row, with status 401, reaches here. It expects the
        // API-key refusal text on the record and the panel left showing the failed capsule.
        if (c.transcriptionStatus != 200) {
            EXPECT_EQ(record.failure, "OpenAI afviste API-nøglen. Kontrollér nøglen under API.");
            EXPECT_TRUE(t.panel.visible && t.panel.last.mode == CapsuleMode::failed);
        }
        // A rewrite failure is kept apart from the transcription failure, as processingFailure,
        // and only its prefix is checked.
        if (c.rewriteStatus != 200) {
            ASSERT_TRUE(record.processingFailure);
            EXPECT_TRUE(record.processingFailure->starts_with("Smart behandling mislykkedes: "));
        }
    }
}

// With saveHistory off, nothing is stored and the audio file is deleted once processing finishes.
TEST_F(AppStoreTest, WithoutHistoryTheAudioGoesAfterProcessing) {
    VoiceSettings settings = session().store().settings();
    settings.saveHistory = false;
    session().store().setSettings(settings);
    hold(1.0);
    queue.runUntilIdle();
    EXPECT_TRUE(session().store().history().empty());
    EXPECT_TRUE(audioFiles().empty());
}

// The first attempt fails with status 500, leaving one record, whose model is then overwritten and
// stored back. The retry uses the session's current model, so the record ends with gpt-transcribe.
// It keeps the same id instead of adding a record, clears the failure and copies the text, but
// posts no paste keys.
TEST_F(AppStoreTest, ARetryUsesTheCurrentModelAndReplacesTheRecordWithoutPasting) {
    transcriptionStatus = 500;
    hold(1.0);
    queue.runUntilIdle();
    ASSERT_EQ(session().store().history().size(), 1u);
    Dictation old = session().store().history().front();
    old.model = "gpt-4o-transcribe";
    session().store().storeDictation(old);

    transcriptionStatus = 200;
    // Cleared so the later empty check concerns only the retry.
    poster.posted.clear();
    session().retry(session().store().history().front());
    EXPECT_EQ(session().status(), "Prøver optagelsen igen …");
    queue.runUntilIdle();
    ASSERT_EQ(session().store().history().size(), 1u);
    const Dictation& record = session().store().history().front();
    EXPECT_EQ(record.id, old.id);
    EXPECT_EQ(record.model, "gpt-transcribe");
    EXPECT_FALSE(record.failure);
    EXPECT_EQ(record.text, "Hej med dig.");
    EXPECT_TRUE(poster.posted.empty()) << "a retry never pastes";
    EXPECT_EQ(clipboard.text, "Hej med dig.");
}

// A recorder that breaks mid-recording returns the session to idle with the interruption error and
// removes the file. The second half sends the key-down that the test's name calls Escape, which
// cancels with the cancelled status. Draining the queue afterwards shows that no request was ever
// made.
TEST_F(AppStoreTest, ABrokenRecorderOrEscapeCancelsTheRecording) {
    session().toggleRecording();
    recorder.breakRecording();
    EXPECT_EQ(session().phase(), Phase::idle);
    EXPECT_EQ(session().store().error(), "Lydoptagelsen blev afbrudt. Kontrollér mikrofonen.");
    EXPECT_TRUE(audioFiles().empty());

    session().toggleRecording();
    keys.emit({KeyEvent::Type::keyDown, 53, 0});
    EXPECT_EQ(session().phase(), Phase::idle);
    EXPECT_EQ(session().status(), "Optagelse annulleret · klar igen");
    EXPECT_TRUE(audioFiles().empty());
    queue.runUntilIdle();
    EXPECT_TRUE(requests.empty());
}

// Shift is down when the paste would go out, and 2 s is more than the 1.5 s wait checked in
// InsertionTest. The text therefore stays copied, the status names the held key, and the record is
// marked not inserted.
TEST_F(AppStoreTest, AHeldModifierThatOutlastsThePasteIsNamed) {
    hold(1.0);
    keyState.held = Modifier::shift;
    queue.runUntilIdle();
    queue.advance(2.0);
    EXPECT_EQ(session().status(), "Kopieret · indsæt med Ctrl+V · En genvejstast er stadig nede");
    EXPECT_FALSE(session().store().history().front().inserted);
}

// Resetting store drops the session while its requests are still queued. Draining and advancing
// afterwards must post no keys.
TEST_F(AppStoreTest, AnswersArrivingAfterTheSessionIsGoneDoNothing) {
    hold(1.0);
    store.reset();
    queue.runUntilIdle();
    queue.advance(1.0);
    EXPECT_TRUE(poster.posted.empty());
}

// One playback at a time per session. Playing the same record again stops it, and the tick clears
// playingID once the fake player finishes. Deleting a record stops its playback. A file the player
// cannot open sets the error and leaves nothing playing.
TEST_F(AppStoreTest, PlaysOneRecordAtATime) {
    hold(1.0);
    queue.runUntilIdle();
    const Dictation record = session().store().history().front();
    const fs::path file = files.audio() / *record.audioFile;
    // Registers the file with the fake player at length 1.0 so it can be played. garbage.m4a is
    // never registered, so playing it fails.
    player.playable[file] = 1.0;

    session().play(record);
    EXPECT_EQ(session().playingID(), record.id);
    session().play(record); // the same button again stops it
    EXPECT_FALSE(session().playingID());
    EXPECT_FALSE(player.isPlaying());

    session().play(record);
    player.finish();
    queue.advance(0.1);
    EXPECT_FALSE(session().playingID()) << "the tick notices the end";

    session().play(record);
    session().store().deleteDictation(record);
    EXPECT_FALSE(player.isPlaying()) << "deleting the record stops its playback first";
    EXPECT_FALSE(session().playingID());

    Dictation garbage = record;
    garbage.id = Uuid::random();
    garbage.audioFile = "garbage.m4a";
    session().play(garbage);
    EXPECT_EQ(session().store().error(), "Lyden kunne ikke afspilles.");
    EXPECT_FALSE(session().playingID());
}

// System sleep ends a running recording with the same status as a manual cancel and removes its
// file.
TEST_F(AppStoreTest, TheMachineGoingToSleepCancelsARecording) {
    session().toggleRecording();
    system.sleep();
    EXPECT_EQ(session().phase(), Phase::idle);
    EXPECT_EQ(session().status(), "Optagelse annulleret · klar igen");
    EXPECT_TRUE(audioFiles().empty());
}

// Alt held for an Alt+shake rule: the gesture takes the press, so the
// recording it started is dropped and releasing Alt sends nothing.
TEST_F(AppStoreTest, AGestureMadeWithTheDictationKeyHeldTakesThePress) {
    session();
    TrakkoStore& gestures = session().trakko().store();
    GestureRule rule;
    rule.modifier = ShakeAction::Modifier::option;
    rule.gesture = Gesture::shake;
    // The rule's bundle is listed as installed. The launch then shows up as a single workspace
    // call.
    rule.action = GestureAction::withBundleID("dev.kavo.Notes");
    gestures.motion.shortcuts = {rule};
    gestures.saveMotion();
    workspace.installed = {{"dev.kavo.Notes", "/apps/dev.kavo.Notes.desktop"}};

    keyState.held = Modifier::option;
    keys.emit({KeyEvent::Type::flagsChanged, leftOption, Modifier::option});
    // Half a second of holding starts the recording before the shake begins.
    queue.advance(0.5);
    ASSERT_EQ(session().phase(), Phase::recording);
    testing::TraceBuilder shake(500, 400, 20.0);
    shake.swings(testing::Along::x, 3, 120, 0.08).line(-60, 0, 0.04);
    // The trace's samples go out as moved events that carry option, as a shake made with the
    // dictation key held would.
    for (const auto& sample : shake.samples())
        pointer.emit({PointerEvent::Kind::moved,
                      {sample.x, sample.y},
                      sample.time,
                      Modifier::option,
                      false});
    EXPECT_EQ(workspace.calls, std::vector<std::string>{"launch dev.kavo.Notes"});
    // The gesture has already returned the session to idle before Alt is released. The release
    // therefore starts no processing and makes no request.
    EXPECT_EQ(session().phase(), Phase::idle);
    keyState.held = 0;
    keys.emit({KeyEvent::Type::flagsChanged, leftOption, 0});
    queue.runUntilIdle();
    EXPECT_EQ(session().phase(), Phase::idle);
    EXPECT_TRUE(requests.empty());
}

// loginEnabled follows the login-items fake. A change the desktop refuses keeps the previous state
// and puts the refusal reason after the fixed prefix in the error.
TEST_F(AppStoreTest, StartAtLoginFollowsTheDesktopAndNamesARefusal) {
    EXPECT_FALSE(session().loginEnabled());
    session().setLogin(true);
    EXPECT_TRUE(session().loginEnabled());
    EXPECT_EQ(session().store().error(), std::nullopt);

    loginItems.failure = "Read-only file system";
    session().setLogin(false);
    EXPECT_TRUE(session().loginEnabled());
    EXPECT_EQ(session().store().error(),
              "Start ved login kunne ikke ændres: Read-only file system");

    // A change made elsewhere shows after the next gesture settings change.
    loginItems.current = LoginItems::Status::notRegistered;
    session().trakko().store().setSensitivity(2);
    EXPECT_FALSE(session().loginEnabled());
}

// Sleep waits for a running recording to be let go, and only for that.
TEST(AppStoreSleepDelay, IsHeldWhileRecordingAndReleasedHoweverTheRecordingEnds) {
    // One rig per ending, each started by toggleRecording. While recording, exactly one sleep
    // delay is held, with one reason. Every ending releases it once the queue drains, from a
    // normal stop to the session being dropped. "too short" leaves the recorder time unset, unlike
    // "stopped", which sets 1.0 s first.
    struct Case {
        const char* name;
        std::function<void(DictationRig&)> end;
    };
    const Case cases[] = {
        {"stopped",
         [](DictationRig& rig) {
             rig.recorder.time = 1.0;
             rig.session().toggleRecording();
         }},
        {"too short", [](DictationRig& rig) { rig.session().toggleRecording(); }},
        {"cancelled", [](DictationRig& rig) { rig.session().cancelRecording(); }},
        {"sleep", [](DictationRig& rig) { rig.system.sleep(); }},
        {"recorder broke", [](DictationRig& rig) { rig.recorder.breakRecording(); }},
        {"paused", [](DictationRig& rig) { rig.session().setEnabled(false); }},
        {"session gone", [](DictationRig& rig) { rig.store.reset(); }},
    };
    for (const Case& c : cases) {
        DictationRig rig;
        EXPECT_EQ(rig.system.heldDelays(), 0) << c.name;
        rig.session().toggleRecording();
        ASSERT_EQ(rig.session().phase(), Phase::recording) << c.name;
        EXPECT_EQ(rig.system.delayReasons(), std::vector<std::string>{"Optagelse i gang"})
            << c.name;
        c.end(rig);
        rig.queue.runUntilIdle();
        EXPECT_EQ(rig.system.heldDelays(), 0) << c.name;
    }
}

// Without a bundled ConnectionTest.m4a, the test stops with the missing-sound error. Once the fake
// resources map the name to a written file, the sound goes through transcription. With no paste
// target the text is only copied and stored as a test record that was not inserted, and its audio
// is kept with owner-only 0600 permissions. A 500 reply ends with the failed status in apiStatus.
TEST_F(AppStoreTest, TheBuiltInTranscriptionTestSendsTheBundledSound) {
    session().testTranscription(std::nullopt);
    EXPECT_EQ(session().store().error(), "Testlyden mangler i apppakken.");

    const fs::path sound = temp.path() / "ConnectionTest.m4a";
    // The content only has to exist as a file, since the rig's HTTP handler ignores request
    // bodies.
    testsupport::writeFile(sound, "ftypM4A test");
    resources.files["ConnectionTest.m4a"] = sound;
    session().testTranscription(std::nullopt);
    EXPECT_EQ(session().store().apiStatus(), "Sender den indbyggede danske testlyd til OpenAI …");
    queue.runUntilIdle();
    EXPECT_EQ(session().store().apiStatus(), "Lydtest: Kopieret · indsæt med Ctrl+V");
    ASSERT_EQ(session().store().history().size(), 1u);
    const Dictation& record = session().store().history().front();
    EXPECT_EQ(record.app, "kavo flow · testlyd");
    EXPECT_FALSE(record.inserted);
    EXPECT_EQ(testsupport::permissions(files.audio() / *record.audioFile), 0600u);
    EXPECT_TRUE(poster.posted.empty()) << "no target, no paste";

    transcriptionStatus = 500;
    session().testTranscription(std::nullopt);
    queue.runUntilIdle();
    EXPECT_EQ(session().store().apiStatus(), "Lydtesten mislykkedes · se beskeden ovenfor");
}

// After the 3 s wait, the built-in sound is transcribed and pasted into whatever field is focused
// at that moment. With a password field focused, the test ends at once with the secure-field
// reason in both status lines and the capsule in failed mode. If a dictation starts during the
// wait, the timer firing later leaves it recording with its own listening status.
TEST_F(AppStoreTest, TheInsertionTestWaitsThreeSecondsForAField) {
    const fs::path sound = temp.path() / "ConnectionTest.m4a";
    testsupport::writeFile(sound, "ftypM4A test");
    resources.files["ConnectionTest.m4a"] = sound;

    session().testInsertion();
    EXPECT_EQ(session().status(), "Klik i det ønskede tekstfelt · test starter om 3 sekunder");
    queue.advance(3.0);
    queue.runUntilIdle();
    EXPECT_EQ(session().store().apiStatus(), "Lydtest: Sendt til tekstfelt · også klar med Ctrl+V");
    EXPECT_EQ(poster.posted.size(), 1u);

    focus.focus->secure = true;
    session().testInsertion();
    queue.advance(3.0);
    EXPECT_EQ(session().store().apiStatus(), "Indsættelsestest: Adgangskodefelt");
    EXPECT_EQ(session().status(), "Indsættelsestest: Adgangskodefelt");
    EXPECT_EQ(panel.last.mode, CapsuleMode::failed);

    // A dictation started during the wait is left alone.
    focus.focus->secure = false;
    session().testInsertion();
    queue.advance(1.0);
    session().toggleRecording();
    // 1.0 plus 2.5 passes the 3 s mark, so the insertion test's timer has fired while the
    // recording runs.
    queue.advance(2.5);
    EXPECT_EQ(session().phase(), Phase::recording);
    EXPECT_EQ(session().status(), "Lytter · tryk igen for at afslutte, eller hold og slip");
}

// The smart test rewrites the given text and exposes the cleaned result as smartPreview. It logs a
// smart usage entry but touches neither the clipboard nor history. A rewrite error clears the
// preview and sets an error, and a key the secret store cannot find gives the add-a-key message.
TEST_F(AppStoreTest, TheSmartTextTestShowsTheCleanedRewriteOrWhyNot) {
    session().testSmartProcessing("hej");
    EXPECT_EQ(session().phase(), Phase::processing);
    queue.runUntilIdle();
    EXPECT_EQ(session().phase(), Phase::idle);
    EXPECT_EQ(session().smartPreview(), "Hej med dig.");
    EXPECT_FALSE(session().smartPreviewError());
    EXPECT_EQ(session().store().usage().front().kind, "smart");
    EXPECT_FALSE(clipboard.text) << "the test touches neither clipboard nor history";
    EXPECT_TRUE(session().store().history().empty());

    rewriteStatus = 500;
    session().testSmartProcessing("hej");
    queue.runUntilIdle();
    EXPECT_FALSE(session().smartPreview());
    EXPECT_TRUE(session().smartPreviewError());

    // Here the secret lookup itself is scripted to find nothing.
    secrets->script(FakeSecretStore::Operation::lookup, SecretStatus::notFound());
    session().testSmartProcessing("hej");
    queue.runUntilIdle();
    EXPECT_EQ(session().smartPreviewError(), "Tilføj først en API-nøgle under API.");
}

} // namespace
} // namespace kavo
