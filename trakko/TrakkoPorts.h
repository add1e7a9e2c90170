#pragma once

#include "platform/AppInfo.h"

#include <functional>
#include <memory>
#include <string>

namespace kavo {

class DefaultsDomain;
class Desktop;
class Dialogs;
class Displays;
class GlowView;
class HttpClient;
class InstalledApps;
class KeyPoster;
class KeyState;
class KeyboardLayout;
class LoginItems;
class MainQueue;
class OwnWindows;
class PointerEvents;
class SystemEvents;
class SystemVersion;
class ToastView;
class WindowControl;
class Workspace;

// The desktop as the gesture feature sees it: one reference per port and
// view, handed over by the wiring (real adapters) or a test (fakes).
struct TrakkoPorts {
    MainQueue& queue;
    PointerEvents& pointer;
    KeyState& keyState;
    KeyPoster& keyPoster;
    const KeyboardLayout& layout;
    Workspace& workspace;
    InstalledApps& installed;
    Displays& displays;
    WindowControl& windows;
    OwnWindows& ownWindows;
    SystemEvents& system;
    Desktop& desktop;
    Dialogs& dialogs;
    // The feature's own settings domain and the earlier application's.
    DefaultsDomain& defaults;
    DefaultsDomain& earlierDefaults;
    LoginItems& loginItems;
    ToastView& toast;
    GlowView& glow;
    // Where the open panel for choosing an app by hand starts.
    std::string appFolder;
    // Diagnostic lines, never shown to the user.
    std::function<void(const std::string&)> log;
    // The update check's: a client of its own, built with
    // UpdateController::sessionTimeouts; the running system's version; and
    // what this build is, with its update site.
    std::shared_ptr<HttpClient> updateClient;
    const SystemVersion& systemVersion;
    AppInfo app;
};

} // namespace kavo
