/*
 * Builds the whole desktop application in one heap-held Parts: the X11 connections and the input,
 * display and key-posting adapters on them, GStreamer audio, the Qt queue, clipboard and dialogs,
 * the GIO and logind services, the capsule, toast and glow views, the keyring, the OpenAI client
 * and, last among them, the AppStore session. The session receives two port bundles, one for
 * dictation and one for the gesture feature, both assembled from Parts' own members. The
 * constructor then starts an encoder warm-up in the background and a five-second timer that
 * returns freed memory when a dictation has just ended. The accessors hand out Parts members.
 */
#include "app/DesktopApp.h"

#include "BuildInfo.h"
#include "dictation/AppStore.h"
#include "dictation/DictationPorts.h"
#include "dictation/ui/CapsuleWidget.h"
#include "platform/linux/atspi/AtspiFocusProbe.h"
#include "platform/linux/curl/CurlHttpClient.h"
#include "platform/linux/gio/GioDesktop.h"
#include "platform/linux/gio/GioDesktopApps.h"
#include "platform/linux/gio/GioInstalledApps.h"
#include "platform/linux/gio/LogindSystemEvents.h"
#include "platform/linux/gio/XdgAutostartLoginItems.h"
#include "platform/linux/glibc/FreeMemory.h"
#include "platform/linux/gst/GstAudioPlayer.h"
#include "platform/linux/gst/GstAudioRecorder.h"
#include "platform/linux/gst/GstSoundEffects.h"
#include "platform/linux/gst/PulseMicrophoneAccess.h"
#include "platform/linux/posix/LinuxSystemVersion.h"
#include "platform/linux/qt/FileResources.h"
#include "platform/linux/qt/JsonFileDefaults.h"
#include "platform/linux/qt/QtClipboard.h"
#include "platform/linux/qt/QtDialogs.h"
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
#include "platform/linux/x11/X11WindowControl.h"
#include "platform/linux/x11/X11Workspace.h"
#include "platform/linux/x11/XRandrDisplays.h"
#include "platform/linux/x11/XTestKeyPoster.h"
#include "platform/linux/x11/XiKeyEvents.h"
#include "platform/linux/x11/XiPointerEvents.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"
#include "service/Keychain.h"
#include "trakko/AppCatalog.h"
#include "trakko/TrakkoPorts.h"
#include "trakko/TrakkoStore.h"
#include "trakko/UpdateController.h"
#include "trakko/ui/QtGlowView.h"
#include "trakko/ui/QtToastView.h"

#include <iostream>
#include <system_error>

namespace kavo {

namespace {

// How often the session is looked at for a dictation that has ended.
constexpr double memoryCheckInterval = 5.0;

// The application's id: its desktop file, icon and bus name.
constexpr const char* appId = "dk.quorrel.kavovoice";

// This program as the autostart entry starts it: hidden in the tray.
std::vector<std::string> loginCommand() {
    // Resolves the running binary through /proc/self/exe so that autostart launches the same file;
    // when the link cannot be read, the bare name kavo-flow is used instead, and --hidden is
    // appended in both cases.
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return {error ? std::string("kavo-flow") : self.string(), "--hidden"};
}

// The gesture feature's log sink: each line goes to standard error with a newline appended.
void logLine(const std::string& line) {
    std::cerr << line << '\n';
}

} // namespace

// Members in the order they are built; each takes only those above it.
struct DesktopApp::Parts {
    // Only the members that need arguments are listed here; every other member is built from its
    // default initializer, all in declaration order. session is declared after every member the
    // two port bundles name, so ports() and trakkoPorts() only reach members that are already
    // built. The capsule is told whether a compositing manager runs, asked over the X11 query
    // connection.
    explicit Parts(const Options& options)
        : capsule(compositingManagerRunning(connections.queries))
        , toast(compositing)
        , glow(compositing)
        , keychain(std::make_shared<LibsecretStore>(), queue)
        , client(queue, std::make_shared<CurlHttpClient>(), options.openAIBaseURL)
        , session(ports(), trakkoPorts(), LocalFiles(options.applicationSupport), keychain, client,
                  [] { return Date::now(); }) {}

    // Gathers the dictation adapters into the bundle the session is built with; queue, keyState,
    // keyPoster, displays, ownWindows and system appear in trakkoPorts too, so both features act
    // through the same objects.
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

    // Gathers the gesture feature's adapters. Unlike ports(), it also computes values on each
    // call: the app folder under the default data directory, and an AppInfo of the build's
    // version, its build number through AppInfo::buildNumber, and the update host. pageContext
    // calls it again just to read that AppInfo.
    TrakkoPorts trakkoPorts() {
        return TrakkoPorts{
            .queue = queue,
            .pointer = pointerEvents,
            .keyState = keyState,
            .keyPoster = keyPoster,
            .layout = layout,
            .workspace = workspace,
            .installed = installed,
            .displays = displays,
            .windows = windowControl,
            .ownWindows = ownWindows,
            .system = system,
            .desktop = desktop,
            .dialogs = dialogs,
            .defaults = gestureDefaults,
            .earlierDefaults = earlierDefaults,
            .loginItems = loginItems,
            .toast = toast,
            .glow = glow,
            .appFolder =
                AppCatalog::openPanelFolderIn(LocalFiles::defaultApplicationSupport().string()),
            .log = logLine,
            .updateClient = updateClient,
            .systemVersion = systemVersion,
            .app = AppInfo{BuildInfo::version, AppInfo::buildNumber(BuildInfo::buildNumber),
                           BuildInfo::updateHost},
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
    // capsule is reached through this when the check runs, not when QtOwnWindows is built, which
    // happens before the capsule further down.
    QtOwnWindows ownWindows{[this] { return capsule.isVisible(); }};
    GstAudioRecorder recorder{queue};
    GstAudioPlayer player{queue};
    GstSoundEffects sounds{queue};
    PulseMicrophoneAccess microphone;
    AtspiFocusProbe focus{connections};
    QtClipboard clipboard;
    CapsuleWidget capsule;
    LogindSystemEvents system;
    XkbKeyboardLayout layout{connections, keymap};
    GioDesktopApps desktopApps;
    X11Workspace workspace{connections, queue, desktopApps};
    GioInstalledApps installed;
    X11WindowControl windowControl{connections, displays, workspace};
    GioDesktop desktop;
    QtDialogs dialogs;
    // The update check's own session: its time-outs, the system's trust
    // store, hosts where their names resolve.
    std::shared_ptr<CurlHttpClient> updateClient =
        std::make_shared<CurlHttpClient>(UpdateController::sessionTimeouts);
    LinuxSystemVersion systemVersion;
    JsonFileDefaults gestureDefaults{std::string(TrakkoStore::suiteName)};
    JsonFileDefaults earlierDefaults{std::string(TrakkoStore::earlierSuiteName)};
    XdgAutostartLoginItems loginItems{appId, loginCommand(), "kavo flow"};
    // Read once at construction and passed to the toast and the glow, which are declared right
    // after it.
    const bool compositing = compositingManagerRunning(connections.queries);
    QtToastView toast;
    QtGlowView glow;
    FileResources resources = FileResources::installed();
    Keychain keychain;
    OpenAIClient client;
    AppStore session;
    // The phase at the last look, to notice a dictation ending.
    AppStore::Phase lastPhase = AppStore::Phase::idle;
    // Holds the repeating check set up in the DesktopApp constructor, inside Parts together with
    // the lastPhase its callback reads and writes.
    Timer memoryWatch;
};

DesktopApp::DesktopApp(Options options)
    : parts_(std::make_unique<Parts>(options)) {
    // Loading the encoder leaves freed memory behind, and so does every
    // dictation; it goes back to the system once the work is done.
    parts_->queue.background([] {
        // Warming the recorder first and releasing memory second means the memory the load leaves
        // freed goes back at once, on the queue's background rather than the main thread.
        GstAudioRecorder::warmUp();
        returnFreeMemory();
    });
    // Every 5 s the phase is sampled, and memory is returned only on a move into idle. For
    // example, samples of recording, processing, idle and idle release once, at the third. A
    // dictation that starts and ends between two samples is not seen, since both samples read
    // idle. The callback captures the Parts pointer, which stays the same while parts_ owns it.
    parts_->memoryWatch = parts_->queue.every(memoryCheckInterval, [parts = parts_.get()] {
        const AppStore::Phase phase = parts->session.phase();
        if (phase == AppStore::Phase::idle && parts->lastPhase != AppStore::Phase::idle)
            returnFreeMemory();
        parts->lastPhase = phase;
    });
}

DesktopApp::~DesktopApp() = default;

AppStore& DesktopApp::session() {
    return parts_->session;
}
MainQueue& DesktopApp::queue() {
    return parts_->queue;
}
CapsuleWidget& DesktopApp::capsule() {
    return parts_->capsule;
}
const KeyboardLayout& DesktopApp::keyboardLayout() const {
    return parts_->layout;
}
PointerEvents& DesktopApp::pointerEvents() {
    return parts_->pointerEvents;
}
// Built fresh on each call from Parts members; the AppInfo comes from a new trakkoPorts(), so the
// pages see the same version and update host as the gesture feature.
PageContext DesktopApp::pageContext() {
    return PageContext{parts_->session, parts_->layout,    parts_->desktop,
                       parts_->dialogs, parts_->clipboard, parts_->trakkoPorts().app};
}
const AudioRecorder& DesktopApp::recorder() const {
    return parts_->recorder;
}

} // namespace kavo
