#pragma once

#include "platform/InstalledApps.h"

namespace kavo {

// Installed applications as GIO sees them: the desktop files under the XDG
// data folders, ids without the ".desktop" suffix. GIO reads the folders
// once and watches them afterwards, so a file added later is seen once its
// change notice has been dispatched.
class GioInstalledApps final : public InstalledApps {
public:
    // The first application in GIO's order (the user's data folder before
    // the system's) named `name` exactly that would be shown in menus.
    std::optional<std::string> idForName(std::string_view name) const override;
    // Whether a desktop file with this id (".desktop" may be given or not)
    // is installed and not Hidden, shown in menus or not.
    bool isInstalled(std::string_view id) const override;
    // As isInstalled(), with the desktop file's Name, path and icon.
    std::optional<InstalledApp> app(std::string_view id) const override;
    // A desktop file outside the application folders gets its bare file
    // name as id from GIO, and a shadowed one loses to the file of the
    // same id earlier in the folder order; both are refused, since the id
    // would never start them.
    std::optional<InstalledApp> appAt(std::string_view path) const override;
    // The default the mimeapps.list files set for the content type, else
    // the first installed app that says it opens the type, as xdg-open
    // would pick it.
    std::optional<std::string> defaultHandler(std::string_view mimeType) const override;
    // The apps shown in menus (not NoDisplay, and meant for this desktop by
    // OnlyShowIn/NotShowIn), one per id with the user's folder first.
    // GIO guards its folder index with a lock of its own.
    std::vector<InstalledApp> scan() const override;
};

} // namespace kavo
