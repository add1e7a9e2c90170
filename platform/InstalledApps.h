#pragma once

#include "platform/AppIcon.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// An application that can be started: its desktop-file id, the Name the
// desktop file gives it (localised, as it is), the desktop file's path.
struct InstalledApp {
    std::string bundleID;
    std::string name;
    std::string url;
    AppIcon icon;

    friend bool operator==(const InstalledApp&, const InstalledApp&) = default;
};

// The applications installed on the desktop, by bundle identifier (on
// Linux a desktop-file id such as "org.gnome.TextEditor"). Main thread only;
// a lookup reads a few small files at most.
class InstalledApps {
public:
    virtual ~InstalledApps() = default;

    // The id of an installed application whose display name is `name`
    // exactly (the first in the desktop's precedence order).
    virtual std::optional<std::string> idForName(std::string_view name) const = 0;
    // Whether an application with this id is installed.
    virtual bool isInstalled(std::string_view id) const = 0;
    // The installed app with this id, if it can be started.
    virtual std::optional<InstalledApp> app(std::string_view id) const = 0;
    // The app whose desktop file is at `path`, when that file is the one its
    // id starts (it lies in an application folder and is not shadowed by
    // another file of the same id).
    virtual std::optional<InstalledApp> appAt(std::string_view path) const = 0;
    // The id of the app the desktop opens files of this content type with
    // ("text/plain"); none when no default is set or the default runs in a
    // terminal, where it has no window of its own to raise or hide.
    virtual std::optional<std::string> defaultHandler(std::string_view mimeType) const = 0;

    // Every app the desktop shows in its menus, one per id, unsorted. Reads
    // the application folders: call it off the main thread. Safe to call
    // from any thread.
    virtual std::vector<InstalledApp> scan() const = 0;
};

} // namespace kavo
