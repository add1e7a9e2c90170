#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavo {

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
};

} // namespace kavo
