/*
 * Holds one fake per port of the gesture feature, all driven on virtual time, and builds a
 * TrakkoController over them. Tests derive from it or hold it, script the fakes before or after
 * makeController(), and read back what the controller asked of them. Calling makeController()
 * again replaces the previous controller.
 */
#pragma once

#include "platform/fake/FakeDefaultsDomain.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeDisplays.h"
#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeInstalledApps.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeKeyState.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeLoginItems.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeOwnWindows.h"
#include "platform/fake/FakePointerEvents.h"
#include "platform/fake/FakeSystemEvents.h"
#include "platform/fake/FakeSystemVersion.h"
#include "platform/fake/FakeWindowControl.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/trakko/FakeFeedbackViews.h"
#include "trakko/TrakkoController.h"

#include <memory>

namespace kavo::testing {

// Every port the gesture feature speaks through, as fakes on virtual time,
// and the controller over them once makeController() ran. The layout types
// a, b and c with the keys a US keyboard has for them (0, 11, 8).
struct TrakkoDesk {
    TrakkoController& makeController(AppInfo app = AppInfo{"1.4.0", 7, "kavo.example"}) {
        // TrakkoPorts is filled by position, so this list must follow its field order.
        controller = std::make_unique<TrakkoController>(
            TrakkoPorts{queue,     pointer,  keys,         poster,        layout,        workspace,
                        installed, displays, windows,      own,           system,        desktop,
                        dialogs,   defaults, earlier,      login,         toast,         glow,
                        "/apps",   {},       updateClient, systemVersion, std::move(app)});
        // Returned so the caller can wire callbacks at once. Ownership stays with `controller`.
        return *controller;
    }

    FakeMainQueue queue;
    FakePointerEvents pointer;
    FakeKeyState keys;
    FakeKeyPoster poster;
    // Key codes to the characters they produce, as the struct comment states.
    FakeKeyboardLayout layout{{{0, "a"}, {11, "b"}, {8, "c"}}};
    FakeWorkspace workspace;
    FakeInstalledApps installed;
    FakeDisplays displays;
    FakeWindowControl windows;
    FakeOwnWindows own;
    FakeSystemEvents system;
    FakeDesktop desktop;
    FakeDialogs dialogs;
    FakeDefaultsDomain defaults;
    FakeDefaultsDomain earlier;
    FakeLoginItems login;
    FakeToastView toast;
    FakeGlowView glow;
    // The only port held by shared pointer. The controller receives this pointer, not the object.
    std::shared_ptr<FakeHttpClient> updateClient = std::make_shared<FakeHttpClient>();
    FakeSystemVersion systemVersion;
    // Declared last, so it is destroyed first, before the fakes it was built over.
    std::unique_ptr<TrakkoController> controller;
};

} // namespace kavo::testing
