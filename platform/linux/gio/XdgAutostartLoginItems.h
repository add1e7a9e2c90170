#pragma once

#include "platform/LoginItems.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kavo {

// Login items as an XDG autostart entry, `<config>/autostart/<appId>.desktop`
// (config: $XDG_CONFIG_HOME, unset, empty or relative: $HOME/.config), which
// the session starts at login. The entry is ours alone: registering writes it
// whole (atomically, mode 0644), unregistering removes it.
//
// An entry counts as enabled while it exists, is a valid desktop file, is not
// `Hidden=true` and does not say `X-GNOME-Autostart-enabled=false` (what
// session settings write when the user switches it off); anything else is
// notRegistered.
class XdgAutostartLoginItems final : public LoginItems {
public:
    // `command` is the program and its arguments, e.g. {"/usr/bin/kavo-flow",
    // "--hidden"}; `name` is the entry's display name; the icon is `appId`.
    XdgAutostartLoginItems(std::string appId, std::vector<std::string> command, std::string name);
    XdgAutostartLoginItems(std::string appId, std::vector<std::string> command, std::string name,
                           std::filesystem::path configFolder);

    // `autostart` under the XDG config home of these environment values.
    static std::filesystem::path standardFolder(const char* xdgConfigHome, const char* home);
    // The Exec value running `command`: arguments quoted where the desktop
    // entry rules ask for it, `%` doubled, escaped for the key file.
    static std::string execValue(const std::vector<std::string>& command);

    const std::filesystem::path& file() const { return file_; }
    // The text registerApp() writes.
    std::string entryText() const;

    Status status() const override;
    // Both throw std::system_error with the OS's error text.
    void registerApp() override;
    void unregisterApp() override;

private:
    std::string appId_;
    std::vector<std::string> command_;
    std::string name_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

} // namespace kavo
