#pragma once

#include "platform/Workspace.h"
#include "platform/linux/x11/WindowAppResolver.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// The desktop files GIO knows, for telling windows apart and starting apps.
// The list is read once and kept until GIO reports a change in the
// application folders (through the GLib main context that was the thread's
// default at construction, which Qt's loop dispatches on the main thread):
// reading it means parsing every desktop file again. Main thread only.
class GioDesktopApps {
public:
    GioDesktopApps();
    ~GioDesktopApps();
    GioDesktopApps(const GioDesktopApps&) = delete;
    GioDesktopApps& operator=(const GioDesktopApps&) = delete;

    // Every installed desktop file in GIO's precedence order (the user's data
    // folder before the system's), those hidden from menus included: an app
    // without a menu entry still has windows.
    std::vector<DesktopEntryFacts> entries() const;
    // The path of the installed desktop file with this id (".desktop" may
    // be given or not); none when unknown or its program is missing.
    std::optional<std::string> path(std::string_view id) const;
    // Starts the app of an installed desktop file; the launcher's refusal
    // (no such file, a program that fails to start) as an error.
    std::optional<WorkspaceError> launch(std::string_view id) const;

private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

} // namespace kavo
