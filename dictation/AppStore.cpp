/*
 * Runs the dictation app. It records speech, sends it through transcription and an optional
 * rewrite, and puts the text on the clipboard or into the focused field. startRecording and
 * stopRecording move phase_ from idle to recording to processing. process then chains key loading,
 * transcribe, rewrite, output and finish (or fail) as guarded callbacks sharing one Job, and
 * finish returns to idle. wire connects the shortcut, overlay, store, capture and gesture
 * callbacks to these methods. tick polls shortcuts, meters the recording and follows permission
 * changes. lifetime_ guards each deferred callback, so none runs after reset.
 */
#include "dictation/AppStore.h"

#include "platform/AudioPlayer.h"
#include "platform/MicrophoneAccess.h"
#include "platform/Resources.h"
#include "platform/SoundEffects.h"
#include "platform/SystemEvents.h"
#include "service/Keychain.h"
#include "service/OpenAIClient.h"
#include "service/PlainText.h"
#include "service/UnicodeText.h"
#include "service/VoiceError.h"

#include <algorithm>
#include <cmath>

namespace kavo {

namespace {

// The model name that rewrite usage is recorded under; the rewrite request itself is not given it.
constexpr std::string_view rewriteModel = "gpt-6-luna";

// A dictation's recording outlives its pipeline only when both the history
// and its audio are kept.
bool keepsAudio(const VoiceSettings& prefs) {
    return prefs.keepAudio && prefs.saveHistory;
}

} // namespace

// The working copy of one dictation on its way through the pipeline.
struct AppStore::Job {
    Dictation item;
    std::filesystem::path file;
    VoiceSettings prefs;
    std::optional<FocusTarget> target;
    // The trimmed transcript is kept apart from item.text, because the rewrite replaces item.text
    // while working from this.
    std::string transcript;
    // Set when the rewrite failed; output then neither pastes automatically nor reports a plain
    // copy.
    bool rewriteFailed = false;
    // Runs at the end of finish, after the record is stored and the overlay updated.
    std::function<void()> onFinished;
};

AppStore::AppStore(const DictationPorts& ports, const TrakkoPorts& trakkoPorts, LocalFiles files,
                   const Keychain& keychain, const OpenAIClient& client, VoiceStore::Clock clock)
    : queue_(ports.queue)
    , pasteKeys_(ports.pasteKeys)
    , keyEvents_(ports.keyEvents)
    , sounds_(ports.sounds)
    , microphone_(ports.microphone)
    , player_(ports.player)
    , resources_(ports.resources)
    , system_(ports.system)
    , keychain_(keychain)
    , client_(client)
    , clock_(clock)
    , store_(ports.queue, std::move(files), keychain, client, std::move(clock))
    , shortcuts_(ports.queue, ports.keyEvents, ports.pointerEvents, ports.keyState, ports.pasteKeys,
                 ports.ownWindows, revisions_)
    , capture_(ports.recorder, store_.files())
    , focus_(ports.focus, revisions_)
    , insertion_(ports.queue, ports.keyState, ports.keyPoster, ports.pasteKeys, ports.clipboard,
                 focus_)
    , overlay_(ports.queue, ports.displays, ports.capsule)
    , trakko_(trakkoPorts) {
    // Callbacks are wired before refreshPermissions, which installs the shortcuts and raises
    // changed.
    store_.onChange = [this] { changed(); };
    wire();
    refreshPermissions();
    loginEnabled_ = trakko_.store().launchAtLogin();
    // One repeating timer drives polling, metering and permission checks; the guard stops it from
    // reaching a torn-down store.
    timer_ = queue_.every(tickInterval, lifetime_.guard([this] { tick(); }));
    // Going to sleep cancels a recording, which releases the recorder and deletes the partial
    // file.
    sleepWatch_ = ports.system.onWillSleep(lifetime_.guard([this] { cancelRecording(); }));
}

AppStore::~AppStore() {
    // The guard is reset first, so any guarded callback that the cancellations below trigger does
    // nothing.
    lifetime_.reset();
    timer_.cancel();
    sleepWatch_.cancel();
    sleepDelay_.cancel();
    shortcuts_.uninstall();
    if (playingID_) player_.stop();
}

void AppStore::setLogin(bool enabled) {
    try {
        // A change is announced through the gesture controller's onChange.
        trakko_.store().setLaunchAtLogin(enabled);
    } catch (const std::exception& failure) {
        store_.setError(std::string("Start ved login kunne ikke ændres: ") + failure.what());
        // On failure the real state is read back and announced, so the switch does not show a
        // value that was never applied.
        loginEnabled_ = trakko_.store().launchAtLogin();
        changed();
    }
}

void AppStore::wire() {
    // A modifier held for a gesture must not start or keep a dictation.
    trakko_.beforeAction = [this] { shortcuts_.consumeForRedarGesture(); };
    trakko_.onChange = [this] {
        loginEnabled_ = trakko_.store().launchAtLogin();
        changed();
    };
    shortcuts_.settings = [this]() -> const VoiceSettings& { return store_.settings(); };
    // The shortcut handler reads the phase through these callbacks to decide whether a press
    // starts, stops or is ignored.
    shortcuts_.isRecording = [this] { return phase_ == Phase::recording; };
    shortcuts_.isProcessing = [this] { return phase_ == Phase::processing; };
    shortcuts_.onStart = [this] { startRecording(true); };
    shortcuts_.onStop = [this] { stopRecording(); };
    shortcuts_.onCancel = [this] { cancelRecording(); };
    shortcuts_.onEscape = [this] { cancelRecording(); };
    // A paste by the user while idle dismisses the overlay, so that it does not hang over the
    // pasted text.
    shortcuts_.onNativePaste = [this] {
        if (phase_ != Phase::idle) return;
        overlayDismissed_ = true;
        overlay_.hide();
    };

    store_.isBusy = [this] { return phase_ != Phase::idle; };
    // Deleting the record that is playing stops playback first, so the player does not keep a
    // removed file.
    store_.willDelete = [this](const Dictation& item) {
        if (playingID_ != item.id) return;
        player_.stop();
        playingID_.reset();
    };

    capture_.onFailure = [this](const std::string& message) {
        // The cancel runs first: it stops the recorder and deletes the file. Only then is the
        // message shown, so the cancel's status does not hide the error.
        cancelRecording();
        store_.setError(message);
    };

    overlay_.onToggle = [this] { toggleRecording(); };
    overlay_.onPaste = [this] { copyLatestAndClose(); };
    overlay_.onClose = [this] { cancelRecording(); };
    overlay_.isBusy = [this] { return phase_ != Phase::idle; };
    overlay_.pasteTitle = [this] { return pasteTitle(); };
    overlay_.pasteShortcut = [this] {
        std::string chord = pasteTitle();
        // Turns a title such as A+B into A B for the overlay's key caps.
        std::replace(chord.begin(), chord.end(), '+', ' ');
        return chord;
    };
    overlay_.shortcutHint = [this] {
        return "Hold " + std::string(title(store_.settings().holdKey)) + " · indsæt " +
               pasteTitle();
    };
}

std::string AppStore::pasteTitle() const {
    return pasteKeys_.title();
}

void AppStore::changed() {
    if (onChange) onChange();
}

void AppStore::setStatus(std::string status) {
    status_ = std::move(status);
    changed();
}

void AppStore::setPage(Page page) {
    page_ = page;
    changed();
}

void AppStore::showOverlay(const std::string& text, bool recording,
                           const std::optional<std::string>& transcript, bool failed) {
    overlay_.show(text, recording, transcript, failed);
}

// For recordings nobody will process: a file that cannot go is left.
void AppStore::deleteQuietly(const std::optional<std::string>& audioFile) {
    // Nothing is done for a record without audio, and a failed removal is swallowed.
    if (!audioFile) return;
    try {
        store_.files().removeAudio(*audioFile);
    } catch (const std::exception&) {
    }
}

void AppStore::refreshPermissions() {
    microphoneGranted_ = microphone_.status() == MicrophoneAccess::Status::authorized;
    accessibilityGranted_ = keyEvents_.isAvailable();
    // Installing without a global keyboard fails at once and says why, so
    // the reason reaches shortcutIssue.
    shortcutReady_ = isEnabled_ && shortcuts_.install();
    shortcutIssue_ = isEnabled_ ? shortcuts_.registrationError() : std::nullopt;
    changed();
}

void AppStore::requestMicrophone() {
    // The system is asked only while the choice is undecided. Otherwise the flags are simply
    // re-read, which picks up a change made in the system settings.
    if (microphone_.status() == MicrophoneAccess::Status::notDetermined)
        microphone_.request(lifetime_.guard([this] { refreshPermissions(); }));
    else
        refreshPermissions();
}

void AppStore::setEnabled(bool enabled) {
    // Setting the current value again is ignored, so no install and no cancel is repeated.
    if (enabled == isEnabled_) return;
    isEnabled_ = enabled;
    if (enabled) {
        refreshPermissions();
        status_ = phase_ == Phase::processing ? "Behandler den afsluttede optagelse …"
                                              : "Klar, når du er";
    } else {
        // Turning automatic insertion off lets a job that is still processing finish without
        // pasting. cancelRecording stops a recording but leaves that job running.
        allowAutomaticInsertion_ = false;
        cancelRecording();
        shortcuts_.uninstall();
        shortcutReady_ = false;
        shortcutIssue_.reset();
        status_ = "På pause · genveje og optagelse er slået fra";
    }
    changed();
}

void AppStore::startRecording(bool fromHold) {
    // The checks run in order: enabled and idle, then storage, then the API key, then the
    // microphone. The first one that fails returns with its own message and nothing is recorded.
    if (!isEnabled_ || phase_ != Phase::idle) return;
    if (!store_.storageHealthy()) {
        store_.setError("De lokale data kunne ikke læses. Åbn datamappen, og genstart appen, "
                        "når problemet er løst.");
        return;
    }
    refreshPermissions();
    if (!store_.hasKey()) {
        page_ = Page::api;
        store_.setError("Tilføj din OpenAI API-nøgle under API, før du dikterer.");
        return;
    }
    if (!microphoneGranted_) {
        // A held shortcut does not open the permission prompt; only a click or toggle asks.
        if (!fromHold) requestMicrophone();
        store_.setError("Giv kavo flow adgang til mikrofonen under Indstillinger.");
        return;
    }

    if (playingID_) player_.stop();
    playingID_.reset();
    // The new id names both the record and the audio file that capture_.start creates.
    const Uuid id = Uuid::random();
    allowAutomaticInsertion_ = true;
    overlayDismissed_ = false;
    // The settings are frozen at the start, so changes made during the recording do not affect
    // this dictation.
    recordingSettings_ = store_.settings();
    // The field focused now is where the text will go, even if focus moves while the user is
    // speaking.
    target_ = focus_.capture();
    Dictation record;
    record.id = id;
    record.date = clock_();
    record.model = recordingSettings_.model;
    record.language = recordingSettings_.language;
    record.app = focus_.frontmostApp().empty() ? "Ukendt app" : focus_.frontmostApp();
    active_ = record;
    // If capture cannot start, the record and target are dropped and the phase stays idle, so no
    // half-started state remains.
    try {
        capture_.start(id);
    } catch (const std::exception& e) {
        active_.reset();
        target_.reset();
        store_.setError(e.what());
        return;
    }
    phase_ = Phase::recording;
    // Sleep waits for the cancel below, so the microphone is let go and the
    // half-made file removed before the machine goes down.
    sleepDelay_ = system_.delaySleep("Optagelse i gang");
    seconds_ = 0;
    store_.setError(std::nullopt);
    status_ = "Lytter · tryk igen for at afslutte, eller hold og slip";
    showOverlay("Lytter …  Esc annullerer", true, std::nullopt, false);
    if (recordingSettings_.sound) sounds_.recordingStarted();
    changed();
}

void AppStore::stopRecording() {
    // Needs the recording phase, an active record and a capture file; otherwise the call does
    // nothing, which also makes a second stop harmless.
    if (phase_ != Phase::recording || !active_ || !capture_.url()) return;
    const std::filesystem::path file = *capture_.url();
    const double duration = capture_.stop();
    sleepDelay_.cancel();
    Dictation item = std::move(*active_);
    active_.reset();
    item.duration = duration;
    seconds_ = duration;
    // Only the file name is stored; store_.files() resolves it back to a path when the file is
    // retried or played.
    item.audioFile = file.filename().string();

    // A recording shorter than minimumDuration is deleted and never sent. The overlay falls back
    // to the previous text.
    if (duration < minimumDuration) {
        deleteQuietly(item.audioFile);
        phase_ = Phase::idle;
        target_.reset();
        status_ = "Optagelsen var for kort";
        showOverlay(status_, false, store_.lastText(), false);
        changed();
        return;
    }
    phase_ = Phase::processing;
    status_ = "Gør din stemme til tekst …";
    showOverlay("Transskriberer …", false, std::nullopt, false);
    // The target moves to the job, which leaves target_ empty for the next recording.
    std::optional<FocusTarget> target = std::exchange(target_, std::nullopt);
    changed();
    process(std::move(item), file, recordingSettings_, std::move(target));
}

void AppStore::cancelRecording() {
    overlayDismissed_ = true;
    overlay_.hide();
    // While processing, the job keeps running but may no longer paste. While recording, the file
    // is deleted and the phase returns to idle. When idle, only the overlay is hidden.
    if (phase_ == Phase::processing) {
        allowAutomaticInsertion_ = false;
        setStatus("Transskriberer · teksten bliver klar til manuel indsættelse");
    } else if (phase_ == Phase::recording) {
        capture_.stop();
        if (capture_.url()) deleteQuietly(capture_.url()->filename().string());
        sleepDelay_.cancel();
        active_.reset();
        target_.reset();
        phase_ = Phase::idle;
        level_ = 0;
        setStatus("Optagelse annulleret · klar igen");
    }
}

void AppStore::toggleRecording() {
    if (phase_ == Phase::recording)
        stopRecording();
    else if (phase_ == Phase::idle)
        startRecording(false);
}

void AppStore::copyLatestAndClose() {
    // Requires an enabled store and the idle phase, so it never copies while a new text is on its
    // way.
    if (!isEnabled_ || phase_ != Phase::idle) return;
    // Text that cleans to nothing is not copied, and nothing says it was.
    if (!copyLastText()) return;
    overlayDismissed_ = true;
    overlay_.hide();
}

bool AppStore::copyLastText() {
    // Returns false when there is no last text or the copy fails; callers then leave the overlay
    // as it is.
    if (store_.lastText().empty() || !insertion_.copy(store_.lastText())) return false;
    setStatus("Kopieret · indsæt med " + pasteTitle());
    return true;
}

void AppStore::prepareToQuit() {
    if (phase_ == Phase::recording) cancelRecording();
    // A file that a stored record names is kept even when audio is not kept, because deleting it
    // would break that record's retry and playback.
    if (phase_ == Phase::processing && job_) {
        const Dictation& item = job_->item;
        // A retry works on a stored record's audio; that file stays with it.
        const bool named = std::any_of(
            store_.history().begin(), store_.history().end(),
            [&item](const Dictation& stored) { return stored.audioFile == item.audioFile; });
        if (!keepsAudio(job_->prefs) && !named) deleteQuietly(item.audioFile);
    }
    job_.reset();
    player_.stop();
    playingID_.reset();
    // A change still waiting for its coalesced write reaches the file.
    store_.flushSettings();
    // Answers still on their way find nobody to deliver to.
    lifetime_.reset();
    timer_.cancel();
}

void AppStore::retry(const Dictation& item) {
    // A retry needs the idle phase and an audio file that still exists; otherwise nothing happens.
    if (phase_ != Phase::idle || !item.audioFile) return;
    const auto file = store_.files().audioURL(*item.audioFile);
    if (!file) return;
    overlayDismissed_ = false;
    phase_ = Phase::processing;
    status_ = "Prøver optagelsen igen …";
    showOverlay(status_, false, std::nullopt, false);
    VoiceSettings prefs = store_.settings();
    // History is forced on so that the retried result is always stored with its record.
    prefs.saveHistory = true;
    // A retry never pastes: its text lands on the clipboard.
    allowAutomaticInsertion_ = false;
    Dictation copy = item;
    // A model that is no longer offered is replaced, so old records can still be retried.
    copy.model = replacingRetiredModel(copy.model);
    changed();
    process(std::move(copy), *file, std::move(prefs), std::nullopt);
}

void AppStore::tick() {
    // Shortcuts are polled only when enabled, trusted for key events and installed.
    if (isEnabled_ && accessibilityGranted_ && shortcutReady_) shortcuts_.poll();
    if (phase_ == Phase::recording) {
        seconds_ = capture_.currentTime();
        const double decibels = capture_.averagePower();
        // Maps decibels to a level from 0 to 1: -30 dB gives 0.1, -60 dB gives 0.01, and 0 dB or
        // more gives 1.
        level_ = std::min(std::pow(10.0, decibels / 30.0), 1.0);
        overlay_.update(true, seconds_, level_);
        changed();
        // A recording that reaches maximumDuration stops on its own and goes through the normal
        // pipeline.
        if (seconds_ >= maximumDuration) stopRecording();
    }
    // The end of playback is found by polling, which clears the play marker.
    if (playingID_ && !player_.isPlaying()) {
        playingID_.reset();
        changed();
    }
    // A change in key-event access reinstalls the shortcuts through refreshPermissions; a change
    // in microphone access only updates the flag.
    if (keyEvents_.isAvailable() != accessibilityGranted_) refreshPermissions();
    const bool microphone = microphone_.status() == MicrophoneAccess::Status::authorized;
    if (microphone != microphoneGranted_) {
        microphoneGranted_ = microphone;
        changed();
    }
}

void AppStore::play(const Dictation& item) {
    // Pressing play on the item already playing stops it instead.
    if (playingID_ == item.id) {
        player_.stop();
        playingID_.reset();
        changed();
        return;
    }
    if (!item.audioFile) return;
    const auto file = store_.files().audioURL(*item.audioFile);
    if (!file) return;
    player_.stop();
    // The previous sound is stopped first, so a failed start leaves nothing playing and no item
    // marked.
    if (!player_.play(*file)) {
        store_.setError(VoiceError::playbackFailed().message());
        return;
    }
    playingID_ = item.id;
    changed();
}

// --- the built-in tests ---

void AppStore::testInsertion() {
    // The three-second delay gives the user time to click into a field; the field focused when it
    // ends becomes the paste target.
    if (!isEnabled_ || phase_ != Phase::idle || !store_.hasKey()) return;
    overlayDismissed_ = false;
    status_ = "Klik i det ønskede tekstfelt · test starter om 3 sekunder";
    showOverlay(status_, false, std::nullopt, false);
    changed();
    queue_.after(3.0, lifetime_.guard([this] {
        // The user may have started a dictation in those three seconds; it
        // must not be overwritten by the test.
        if (!isEnabled_ || overlayDismissed_ || phase_ != Phase::idle) return;
        // With a captured field, the sound test runs with automatic paste into that field. Without
        // one, the reason is shown as a failure.
        if (auto target = focus_.capture()) return testTranscription(std::move(target));
        const std::string text = "Indsættelsestest: " + focus_.captureIssue();
        store_.setApiStatus(text);
        status_ = text;
        showOverlay(status_, false, std::nullopt, true);
        changed();
    }));
}

void AppStore::testTranscription(std::optional<FocusTarget> insertionTarget) {
    if (phase_ != Phase::idle) return;
    const auto sound = resources_.find("ConnectionTest", "m4a");
    if (!sound) {
        store_.setError("Testlyden mangler i apppakken.");
        return;
    }
    const Uuid id = Uuid::random();
    const std::string name = id.uuidString() + ".m4a";
    try {
        // The bundled sound is copied into the audio store under a fresh name. finish can then
        // remove it like any recording, unless audio is kept.
        store_.files().importAudio(*sound, name);
    } catch (const std::exception& e) {
        store_.setError(e.what());
        return;
    }
    const auto file = store_.files().audioURL(name);
    const VoiceSettings& settings = store_.settings();
    Dictation record;
    record.id = id;
    record.date = clock_();
    // An unreadable length is stored as 0.
    record.duration = player_.duration(*file).value_or(0);
    record.audioFile = name;
    record.model = settings.model;
    record.language = settings.language;
    record.app = "kavo flow · testlyd";

    phase_ = Phase::processing;
    status_ = "Tester lyd til tekst …";
    store_.setError(std::nullopt);
    // Pasting is allowed only when a field was captured; a test started elsewhere only copies.
    allowAutomaticInsertion_ = insertionTarget.has_value();
    overlayDismissed_ = false;
    showOverlay(status_, false, std::nullopt, false);
    store_.setApiStatus("Sender den indbyggede danske testlyd til OpenAI …");
    // After finish, the outcome goes to the API status line. fail has set the error, so a failed
    // test says so.
    process(std::move(record), *file, settings, std::move(insertionTarget), [this] {
        store_.setApiStatus(store_.error() ? "Lydtesten mislykkedes · se beskeden ovenfor"
                                           : "Lydtest: " + status_);
    });
}

void AppStore::testSmartProcessing(const std::string& text) {
    if (phase_ != Phase::idle || !store_.hasKey() || text.empty()) return;
    smartPreview_.reset();
    smartPreviewError_.reset();
    // The processing phase acts as a lock, so no dictation starts while the preview is pending.
    phase_ = Phase::processing;
    changed();
    auto done = [this](std::optional<std::string> preview, std::optional<std::string> error) {
        smartPreview_ = std::move(preview);
        smartPreviewError_ = std::move(error);
        phase_ = Phase::idle;
        changed();
    };
    // text is captured by value, because the caller's string need not outlive the key lookup.
    keychain_.loadAsync(lifetime_.guard([this, text, done](Result<std::optional<std::string>> key) {
        if (!key) return done(std::nullopt, key.errorDescription());
        if (!key.value()) return done(std::nullopt, VoiceError::noKeyForSmartTextTest().message());
        client_.rewrite(
            text, store_.settings().systemPrompt, *key.value(),
            lifetime_.guard([this, done](Result<RewriteResponse> response) {
                if (!response) return done(std::nullopt, response.errorDescription());
                store_.recordUsage(std::string(rewriteModel), 0, response.value().usage, "smart");
                try {
                    // completedText and clean can throw; either error becomes the preview error
                    // instead of escaping the callback.
                    done(PlainText::clean(response.value().completedText()), std::nullopt);
                } catch (...) {
                    done(std::nullopt, describeError(std::current_exception()));
                }
            }));
    }));
}

// --- the pipeline ---

void AppStore::process(Dictation item, std::filesystem::path file, VoiceSettings prefs,
                       std::optional<FocusTarget> target, std::function<void()> onFinished) {
    // The Job is shared, so each stage's callback keeps it alive until finish. job_ records it as
    // the current job for prepareToQuit.
    auto job = std::make_shared<Job>(Job{std::move(item),
                                         std::move(file),
                                         std::move(prefs),
                                         std::move(target),
                                         {},
                                         false,
                                         std::move(onFinished)});
    job_ = job;
    keychain_.loadAsync(lifetime_.guard([this, job](Result<std::optional<std::string>> key) {
        // A failed key lookup and a missing key both go through fail, so the job still reaches
        // finish and the phase returns to idle.
        if (!key) return fail(job, key.errorDescription());
        if (!key.value()) return fail(job, "API-nøglen mangler. Tilføj den under API.");
        transcribe(job, *key.value());
    }));
}

void AppStore::transcribe(std::shared_ptr<Job> job, std::string key) {
    const Dictation& item = job->item;
    client_.transcribe(job->file, key, item.model, item.language,
                       lifetime_.guard([this, job, key](Result<TranscriptionResponse> response) {
                           if (!response) return fail(job, response.errorDescription());
                           Dictation& item = job->item;
                           job->transcript = UnicodeText::trimmed(response.value().text);
                           item.text = job->transcript;
                           // Failure fields are cleared, because a retried record may carry those
                           // from an earlier attempt.
                           item.failure.reset();
                           item.rawText = job->transcript;
                           item.processingMode = job->prefs.smartProcessing ? "smart" : "direct";
                           item.processingFailure.reset();
                           store_.recordUsage(item.model, item.duration, response.value().usage,
                                              "transcription");
                           // An empty transcript skips the rewrite and goes straight to output,
                           // which reports that no speech was found.
                           if (job->prefs.smartProcessing && !job->transcript.empty())
                               rewrite(job, key);
                           else
                               output(job);
                       }));
}

void AppStore::rewrite(std::shared_ptr<Job> job, std::string key) {
    setStatus("Forfiner din tekst …");
    // The overlay is left hidden if the user dismissed it during processing.
    if (!overlayDismissed_) showOverlay(status_, false, std::nullopt, false);
    client_.rewrite(
        job->transcript, job->prefs.systemPrompt, key,
        lifetime_.guard([this, job](Result<RewriteResponse> response) {
            std::optional<std::string> failure;
            if (response) {
                store_.recordUsage(std::string(rewriteModel), 0, response.value().usage, "smart");
                try {
                    // item.text already holds the direct transcript, so if this throws, that text
                    // stays in place.
                    job->item.text = response.value().completedText();
                } catch (...) {
                    failure = describeError(std::current_exception());
                }
            } else {
                failure = response.errorDescription();
            }
            if (failure) {
                const std::string text = "Smart behandling mislykkedes: " + *failure +
                                         " Den direkte tekst er bevaret til manuel indsættelse.";
                job->item.processingFailure = text;
                // This flag stops automatic paste in output and picks the status that says the
                // direct text was kept.
                job->rewriteFailed = true;
                store_.setError(text);
            }
            output(job);
        }));
}

void AppStore::output(std::shared_ptr<Job> job) {
    Dictation& item = job->item;
    // An empty text goes to finish with only a status; nothing is copied and the last text is not
    // replaced.
    if (item.text.empty()) {
        status_ = "Ingen tale genkendt";
        return finish(job);
    }
    const std::string clean = PlainText::clean(item.text);
    item.text = clean;
    store_.setLastText(clean);
    bool copied = false;
    // A dismissed overlay means the user cancelled during processing, so the text is stored as the
    // last text but not copied.
    if (isEnabled_ && !overlayDismissed_) copied = insertion_.copy(clean);

    if (allowAutomaticInsertion_ && job->target && !job->rewriteFailed) {
        // The predicate is re-checked during the paste, so a cancel before the keys go out still
        // stops it.
        insertion_.paste(
            clean, job->target, [this] { return allowAutomaticInsertion_; },
            lifetime_.guard([this, job](bool inserted) {
                job->item.inserted = inserted;
                status_ = inserted ? "Sendt til tekstfelt · også klar med " + pasteTitle()
                                   : "Kopieret · indsæt med " + pasteTitle();
                if (!inserted && !insertion_.lastIssue().empty())
                    status_ += " · " + insertion_.lastIssue();
                // Only a successful paste hides the overlay; otherwise finish shows the text for
                // manual use.
                if (inserted) overlay_.hide();
                finish(job);
            }));
        return;
    }
    if (job->rewriteFailed)
        status_ = "Smart behandling fejlede · direkte tekst bevaret";
    else if (copied)
        status_ = "Kopieret · indsæt med " + pasteTitle();
    else
        // Cancelled or paused while processing: nothing was copied, so the
        // line must not say it was.
        status_ = "Teksten er klar til manuel indsættelse";
    finish(job);
}

void AppStore::finish(std::shared_ptr<Job> job) {
    // job_ is cleared only if it is still this job, so a finish arriving late cannot clear a newer
    // job.
    if (job_ == job) job_.reset();
    Dictation& item = job->item;
    // Audio is removed unless both history and audio are kept. If removal fails, audioFile stays
    // on the record, so the stored entry still names the file.
    if (!keepsAudio(job->prefs) && item.audioFile) {
        try {
            store_.files().removeAudio(*item.audioFile);
            item.audioFile.reset();
        } catch (const std::exception& e) {
            store_.setError(std::string("Lydfilen kunne ikke slettes: ") + e.what());
        }
    }
    if (job->prefs.saveHistory) store_.storeDictation(item);
    phase_ = Phase::idle;
    level_ = 0;
    if (!isEnabled_) status_ = "På pause · teksten er gemt til senere";
    // A pasted or dismissed dictation hides the overlay. Otherwise it shows the last text, marked
    // failed if transcription or rewrite failed.
    if (item.inserted || overlayDismissed_)
        overlay_.hide();
    else
        showOverlay(status_, false, store_.lastText(),
                    item.failure.has_value() || item.processingFailure.has_value());
    if (job->onFinished) job->onFinished();
    changed();
}

void AppStore::fail(std::shared_ptr<Job> job, const std::string& description) {
    // The failure is put on the record, so a stored history entry shows why it has no text, and
    // the job still ends through finish.
    job->item.failure = description;
    store_.setError(description);
    status_ = "Optagelsen kunne ikke transskriberes";
    finish(job);
}

} // namespace kavo
