/*
 * Builds the dictation-only desktop: the same X11, GStreamer, Qt, logind and keyring adapters as
 * the full application, plus the capsule, the OpenAI client and an AppStore session given only
 * dictation ports, with no gesture feature, toast, glow or update client. Parts holds everything
 * behind one pointer, built in declaration order, so the members keep their addresses while the
 * session uses them. The constructor then warms the encoder in the background and starts the
 * five-second memory watch; the accessors just return Parts members.
 */
#include "app/DictationDesktop.h"

#include "dictation/AppStore.h"
#include "dictation/DictationPorts.h"
#include "dictation/ui/CapsuleWidget.h"
#include "platform/linux/atspi/AtspiFocusProbe.h"
#include "platform/linux/curl/CurlHttpClient.h"
#include "platform/linux/gio/LogindSystemEvents.h"
#include "platform/linux/glibc/FreeMemory.h"
#include "platform/linux/gst/GstAudioPlayer.h"
#include "platform/linux/gst/GstAudioRecorder.h"
#include "platform/linux/gst/GstSoundEffects.h"
#include "platform/linux/gst/PulseMicrophoneAccess.h"
#include "platform/linux/qt/FileResources.h"
#include "platform/linux/qt/QtClipboard.h"
#include "platform/linux/qt/QtMainQueue.h"
#include "platform/linux/qt/QtOwnWindows.h"
#include "platform/linux/qt/X11EventNotifier.h"
#include "platform/linux/secret/LibsecretStore.h"
#include "platform/linux/x11/CompositingManager.h"
#include "platform/linux/x11/KeyPostLedger.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11KeyState.h"
#include "platform/linux/x11/X11Keymap.h"
#include "platform/linux/x11/X11PasteKeys.h"
#include "platform/linux/x11/XRandrDisplays.h"
#include "platform/linux/x11/XTestKeyPoster.h"
#include "platform/linux/x11/XiKeyEvents.h"
#include "platform/linux/x11/XiPointerEvents.h"
#include "service/Keychain.h"

namespace kavo {

namespace {

// How often the session is looked at for a dictation that has ended.
constexpr double memoryCheckInterval = 5.0;

} // namespace

// Members in the order they are built; each takes only those above it.
struct DictationDesktop::Parts {
    // session is built last, from ports(), which names only members declared above it; this
    // session constructor takes no gesture ports.
    explicit Parts(const Options& options)
        : capsule(compositingManagerRunning(connections.queries))
        , keychain(std::make_shared<LibsecretStore>(), queue)
        , client(queue, std::make_shared<CurlHttpClient>(), options.openAIBaseURL)
        , session(ports(), LocalFiles(options.applicationSupport), keychain, client, [] { return Date::now(); }) {}

    // Field for field the dictation bundle of DesktopApp, so the session sees the same kinds of
    // adapters in both builds.
    DictationPorts ports() {
        return DictationPorts{
            .queue = queue,
            .keyEvents = keyEvents,
            .pointerEvents = pointerEvents,
            .keyState = keyState,
            .keyPoster = keyPoster,
            .pasteKeys = pasteKeys,
            .ownWindows = ownWindows,
            .recorder = recorder,
            .player = player,
            .sounds = sounds,
            .microphone = microphone,
            .focus = focus,
            .clipboard = clipboard,
            .displays = displays,
            .capsule = capsule,
            .system = system,
            .resources = resources,
        };
    }

    QtMainQueue queue;
    X11Connections connections;
    X11EventNotifier notifier{connections.events};
    X11Keymap keymap{connections};
    KeyPostLedger ledger;
    XiKeyEvents keyEvents{connections, keymap, ledger};
    XRandrDisplays displays{connections};
    XiPointerEvents pointerEvents{connections, keymap, displays};
    X11KeyState keyState{connections, keymap};
    XTestKeyPoster keyPoster{connections, ledger};
    X11PasteKeys pasteKeys{keymap};
    // Default-built here: unlike in DesktopApp, no capsule-visibility check is passed in.
    QtOwnWindows ownWindows;
    GstAudioRecorder recorder{queue};
    GstAudioPlayer player{queue};
    GstSoundEffects sounds{queue};
    PulseMicrophoneAccess microphone;
    AtspiFocusProbe focus{connections};
    QtClipboard clipboard;
    CapsuleWidget capsule;
    LogindSystemEvents system;
    FileResources resources = FileResources::installed();
    Keychain keychain;
    OpenAIClient client;
    AppStore session;
    // The phase at the last look, to notice a dictation ending.
    AppStore::Phase lastPhase = AppStore::Phase::idle;
    Timer memoryWatch;
};

DictationDesktop::DictationDesktop(Options options)
    : parts_(std::make_unique<Parts>(options)) {
    // Loading the encoder leaves freed memory behind, and so does every
    // dictation; it goes back to the system once the work is done.
    parts_->queue.background([] {
        // Loads the encoder ahead of the first key press, then hands back what the load left
        // freed.
        GstAudioRecorder::warmUp();
        returnFreeMemory();
    });
    // Releases memory only when a sample finds idle after a non-idle one: samples of processing
    // then idle release once, and further idle samples do nothing.
    parts_->memoryWatch = parts_->queue.every(memoryCheckInterval, [parts = parts_.get()] {
        const AppStore::Phase phase = parts->session.phase();
        if (phase == AppStore::Phase::idle && parts->lastPhase != AppStore::Phase::idle)
            returnFreeMemory();
        parts->lastPhase = phase;
    });
}

DictationDesktop::~DictationDesktop() = default;

AppStore& DictationDesktop::session() { return parts_->session; }
MainQueue& DictationDesktop::queue() { return parts_->queue; }
CapsuleWidget& DictationDesktop::capsule() { return parts_->capsule; }
const AudioRecorder& DictationDesktop::recorder() const { return parts_->recorder; }

} // namespace kavo
