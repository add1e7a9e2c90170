#pragma once

#include <functional>
#include <string>

namespace kavo {

class DefaultsDomain;
class Desktop;
class Dialogs;
class Displays;
class GlowView;
class InstalledApps;
class KeyPoster;
class KeyState;
class KeyboardLayout;
class LoginItems;
class MainQueue;
class OwnWindows;
class PointerEvents;
class SystemEvents;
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
};

} // namespace kavo
