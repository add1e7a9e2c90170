/*
 * Builds the dictation session and the dashboard's pages over fakes held as members, wired
 * together through their declaration order. The port bundles, the keychain and the OpenAI client
 * are initialized after everything they refer to. The constructor body then gives the focus probe
 * a focused field and puts a key in the secret store behind the keychain. The AppStore itself is
 * made only when session() or pageContext() is first called. Because it is declared last, it is
 * destroyed first, before the fakes it refers to.
 */
#pragma once

#include "app/PageContext.h"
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
#include "tests/dictation/RecordingPanel.h"
#include "tests/support/TempFolder.h"
#include "tests/trakko/FakeFeedbackViews.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kavo::testsupport {

// The dictation session with its gesture side on fakes: a desktop with a
// focused text field, a key stored in the keyring, a stand-in for OpenAI
// (`http`, answered as each test needs), a gesture store in memory and a
// clock the test can move. The session is made on first use, so a test can
// lay files and settings out first.
struct SessionRig {
    // Runs after all members are built; the field has an empty selection at its start.
    SessionRig() {
        focus.focus = FocusSnapshot{.pid = 4242,
                                    .appName = "Tekstbehandler",
                                    .element = ElementRef{"atspi:field"},
                                    .inputFocus = ElementRef{"x11:2"},
                                    .window = ElementRef{"x11:1"},
                                    .selection = TextRange{0, 0}};
        // Stored in the same secret store the keychain wraps, under the keychain's own item, so
        // the session can find a key there.
        secrets->put(keychain.item(), "sk-abcdefghijklmnopqrstu");
    }

    AppStore& session() {
        // The clock lambda reads `now` through `this` on each call, so a test that moves `now`
        // later is seen by the store.
        if (!store)
            store = std::make_unique<AppStore>(ports, trakkoPorts, files, keychain, client,
                                               [this] { return now; });
        // Later calls return the same store.
        return *store;
    }

    // What the dashboard's pages act through, on these fakes.
    PageContext pageContext() {
        // Goes through session(), so it creates the store if no earlier step has.
        return PageContext{session(), layout, desktop, dialogs, clipboard, trakkoPorts.app};
    }

    // File names only, not full paths; empty when the audio folder does not exist yet.
    std::vector<std::filesystem::path> audioFiles() const {
        std::vector<std::filesystem::path> found;
        if (std::filesystem::exists(files.audio()))
            for (const auto& entry : std::filesystem::directory_iterator(files.audio()))
                found.push_back(entry.path().filename());
        return found;
    }

    // Declared first: `files` is built from its path, and the folder is removed only after every
    // later member is gone.
    TempFolder temp;
    LocalFiles files{temp.path() / "share"};
    // 2025-01-31 07:06:40 UTC: late in a month, so "a month ago" is the
    // month before in every time zone.
    Date now{760000000};
    FakeMainQueue queue;
    FakeKeyEvents keys;
    FakePointerEvents pointer;
    FakeKeyState keyState;
    FakeKeyPoster poster;
    FakePasteKeys pasteKeys;
    FakeOwnWindows ownWindows;
    FakeAudioRecorder recorder;
    FakeAudioPlayer player;
    FakeSoundEffects sounds;
    FakeMicrophoneAccess microphone;
    FakeFocusProbe focus;
    FakeClipboard clipboard;
    FakeDisplays displays;
    RecordingPanel panel;
    FakeSystemEvents system;
    FakeResources resources;
    // Built from the fakes declared above, which must already exist here, as members are
    // initialized in declaration order.
    DictationPorts ports{queue,      keys,     pointer, keyState, poster,     pasteKeys,
                         ownWindows, recorder, player,  sounds,   microphone, focus,
                         clipboard,  displays, panel,   system,   resources};
    FakeKeyboardLayout layout;
    FakeWorkspace workspace;
    FakeInstalledApps installed;
    FakeWindowControl windowControl;
    FakeDesktop desktop;
    FakeDialogs dialogs;
    FakeDefaultsDomain gestureDefaults;
    FakeDefaultsDomain earlierDefaults;
    FakeLoginItems loginItems;
    testing::FakeToastView toast;
    testing::FakeGlowView glow;
    FakeSystemVersion systemVersion;
    // A fake separate from `http`, so the two are scripted and checked apart.
    std::shared_ptr<FakeHttpClient> updateClient = std::make_shared<FakeHttpClient>();
    // Shares `queue`, `pointer`, `keyState`, `poster`, `displays`, `ownWindows` and `system` with
    // `ports`, so the gesture side and the dictation side act on one desktop and one queue.
    TrakkoPorts trakkoPorts{queue,        pointer,       keyState, poster,          layout,
                            workspace,    installed,     displays, windowControl,   ownWindows,
                            system,       desktop,       dialogs,  gestureDefaults, earlierDefaults,
                            loginItems,   toast,         glow,     "/apps",         {},
                            updateClient, systemVersion, AppInfo{}};
    std::shared_ptr<FakeSecretStore> secrets = std::make_shared<FakeSecretStore>();
    // Declared after `secrets` and `queue`, which it is built from.
    Keychain keychain{secrets, queue};
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    // Built on the `http` fake, which each test scripts.
    OpenAIClient client{queue, http, "http://127.0.0.1:9"};
    // Empty until session() is first called.
    std::unique_ptr<AppStore> store;
};

} // namespace kavo::testsupport
