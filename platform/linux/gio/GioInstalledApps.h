#pragma once

#include "platform/InstalledApps.h"

namespace kavo {

// Installed applications as GIO sees them: the desktop files under the XDG
// data folders, ids without the ".desktop" suffix. GIO reads the folders
// once and watches them afterwards, so a file added later is seen once its
// change notice has been dispatched by the thread's default GLib context.
class GioInstalledApps final : public InstalledApps {
public:
    // The first application in GIO's order (the user's data folder before
    // the system's) named `name` exactly that would be shown in menus.
    std::optional<std::string> idForName(std::string_view name) const override;
    // Whether a desktop file with this id (".desktop" may be given or not)
    // is installed and not Hidden, shown in menus or not.
    bool isInstalled(std::string_view id) const override;
};

} // namespace kavo
