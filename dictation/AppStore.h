#pragma once

#include "dictation/AudioCapture.h"
#include "dictation/DictationPorts.h"
#include "dictation/FocusCapture.h"
#include "dictation/InputRevisions.h"
#include "dictation/Page.h"
#include "dictation/RecordingOverlay.h"
#include "dictation/ShortcutController.h"
#include "dictation/TextInsertion.h"
#include "platform/Lifetime.h"
#include "platform/Timer.h"
#include "service/VoiceStore.h"
#include "trakko/TrakkoController.h"

#include <functional>
#include <optional>
#include <string>

namespace kavo {

class Keychain;
class OpenAIClient;
struct TrakkoPorts;

// The dictation session: when a recording may start, the recorder, the
// three phases, the pipeline from recording to transcript to (optionally)
// rewritten, cleaned text on the clipboard and, where the user is still in
// the same field, pasted into it. One status line and one error line say
// what happened. The stored data (settings, history, usage, key state)
// live in the VoiceStore it owns. It also owns the gesture feature, whose
// gestures take the modifier press the dictation key would otherwise see.
//
// Main thread only. Every change is announced through onChange. Work that
// leaves the main thread (the key, the network) comes back through the
// queue and does nothing once the session is gone.
class AppStore {
public:
    enum class Phase { idle, recording, processing };

    // Recordings shorter than this are dropped; longer than the limit stop.
    static constexpr double minimumDuration = 0.4;
    static constexpr double maximumDuration = 180.0;
    static constexpr double tickInterval = 0.1;

    AppStore(const DictationPorts& ports, const TrakkoPorts& trakkoPorts, LocalFiles files,
             const Keychain& keychain, const OpenAIClient& client, VoiceStore::Clock clock);
    ~AppStore();
    AppStore(const AppStore&) = delete;
    AppStore& operator=(const AppStore&) = delete;

    std::function<void()> onChange;

    VoiceStore& store() { return store_; }
    const VoiceStore& store() const { return store_; }

    Phase phase() const { return phase_; }
    bool isEnabled() const { return isEnabled_; }
    // The pause switch.
    void setEnabled(bool enabled);
    const std::string& status() const { return status_; }
    double seconds() const { return seconds_; }
    double level() const { return level_; }
    Page page() const { return page_; }
    void setPage(Page page);
    bool microphoneGranted() const { return microphoneGranted_; }
    bool accessibilityGranted() const { return accessibilityGranted_; }
    bool shortcutReady() const { return shortcutReady_; }
    const std::optional<std::string>& shortcutIssue() const { return shortcutIssue_; }
    const std::optional<Uuid>& playingID() const { return playingID_; }
    const std::optional<std::string>& smartPreview() const { return smartPreview_; }
    const std::optional<std::string>& smartPreviewError() const { return smartPreviewError_; }

    void startRecording(bool fromHold);
    void stopRecording();
    void cancelRecording();
    void toggleRecording();
    void copyLatestAndClose();
    // The menu's copy: puts lastText on the clipboard and only then says so
    // in the status line. False when there is no text or the clipboard
    // refused it.
    bool copyLastText();
    void retry(const Dictation& item);
    void refreshPermissions();
    void requestMicrophone();
    // Starts or stops playing a record's audio.
    void play(const Dictation& item);

    // The built-in tests of the API page.
    void testInsertion();
    void testTranscription(std::optional<FocusTarget> insertionTarget);
    void testSmartProcessing(const std::string& text);

    // Whether the application starts at login.
    bool loginEnabled() const { return loginEnabled_; }
    // Registers or removes the start at login; a refusal goes to the
    // store's error line.
    void setLogin(bool enabled);

    // The session's last steps before the process ends (the gesture side is
    // shut down by the caller first): a recording is cancelled; a dictation
    // still on its way is abandoned and its audio goes as the pipeline would
    // have let it go, unless a stored record still names the file; playback
    // stops. Nothing the session started runs afterwards.
    void prepareToQuit();

    // The parts, for the views and the gesture side.
    TrakkoController& trakko() { return trakko_; }
    ShortcutController& shortcuts() { return shortcuts_; }
    RecordingOverlay& overlay() { return overlay_; }

private:
    void wire();
    void tick();
    void changed();
    void setStatus(std::string status);
    void showOverlay(const std::string& text, bool recording,
                     const std::optional<std::string>& transcript, bool failed);
    void deleteQuietly(const std::optional<std::string>& audioFile);
    std::string pasteTitle() const;

    // The pipeline, one step per function; each continues the next when
    // its answer arrives on the main thread.
    struct Job;
    void process(Dictation item, std::filesystem::path file, VoiceSettings prefs,
                 std::optional<FocusTarget> target, std::function<void()> onFinished = {});
    void transcribe(std::shared_ptr<Job> job, std::string key);
    void rewrite(std::shared_ptr<Job> job, std::string key);
    void output(std::shared_ptr<Job> job);
    void finish(std::shared_ptr<Job> job);
    void fail(std::shared_ptr<Job> job, const std::string& description);

    MainQueue& queue_;
    PasteKeys& pasteKeys_;
    KeyEvents& keyEvents_;
    SoundEffects& sounds_;
    MicrophoneAccess& microphone_;
    AudioPlayer& player_;
    Resources& resources_;
    SystemEvents& system_;
    const Keychain& keychain_;
    const OpenAIClient& client_;
    VoiceStore::Clock clock_;
    VoiceStore store_;
    InputRevisions revisions_;
    ShortcutController shortcuts_;
    AudioCapture capture_;
    FocusCapture focus_;
    TextInsertion insertion_;
    RecordingOverlay overlay_;
    TrakkoController trakko_;
    bool loginEnabled_ = false;

    Page page_ = Page::overview;
    Phase phase_ = Phase::idle;
    bool isEnabled_ = true;
    std::string status_ = "Klar, når du er";
    double seconds_ = 0;
    double level_ = 0;
    bool microphoneGranted_ = false;
    bool accessibilityGranted_ = false;
    bool shortcutReady_ = false;
    std::optional<std::string> shortcutIssue_;
    std::optional<Uuid> playingID_;
    std::optional<std::string> smartPreview_;
    std::optional<std::string> smartPreviewError_;

    std::optional<Dictation> active_;
    // The dictation the pipeline is working on, from process() to finish().
    std::shared_ptr<Job> job_;
    VoiceSettings recordingSettings_;
    std::optional<FocusTarget> target_;
    bool allowAutomaticInsertion_ = true;
    bool overlayDismissed_ = false;
    Timer timer_;
    Subscription sleepWatch_;
    // Held while recording.
    Subscription sleepDelay_;
    Lifetime lifetime_;
};

} // namespace kavo
