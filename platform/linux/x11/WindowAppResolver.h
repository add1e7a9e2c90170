#pragma once

#include "platform/linux/x11/WindowClass.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// One installed desktop file, as far as telling its windows apart goes.
struct DesktopEntryFacts {
    std::string id;   // desktop-file id without ".desktop": "org.gnome.TextEditor"
    std::string path; // the desktop file: "/usr/share/applications/org.gnome.TextEditor.desktop"
    std::string name; // the Name key, as it is
    std::string startupWMClass; // the StartupWMClass key; empty when absent
    std::string program;        // base name of Exec's program ("gnome-text-editor"); may be empty

    friend bool operator==(const DesktopEntryFacts&, const DesktopEntryFacts&) = default;
};

// What a window says about the application that owns it, already read from
// the X server and the owning process. Absent or empty values say nothing.
struct WindowAppFacts {
    std::optional<std::string> gtkApplicationId; // _GTK_APPLICATION_ID
    std::optional<std::string> kdeDesktopFile;   // _KDE_NET_WM_DESKTOP_FILE
    // GIO_LAUNCHED_DESKTOP_FILE of the window's process, given only when the
    // reader found GIO_LAUNCHED_DESKTOP_FILE_PID to be that very process (a
    // child of a launched program inherits the variable, not the launch).
    std::optional<std::string> launchedDesktopFile;
    std::optional<WindowClass> windowClass; // WM_CLASS
};

// The desktop file GIO started a process from, read from that process's
// environment (the NUL-separated bytes of /proc/<pid>/environ): only when
// GIO_LAUNCHED_DESKTOP_FILE_PID names `pid` itself, not a parent whose
// environment the process inherited.
std::optional<std::string> launchedDesktopFile(std::string_view environment, long pid);

// Which installed application a window belongs to. Pure: the caller reads
// the window and lists the desktop files (in the desktop's precedence order,
// the user's before the system's); the first installed entry found by the
// most trusted clue wins:
//   1. _GTK_APPLICATION_ID, 2. _KDE_NET_WM_DESKTOP_FILE, 3. GIO's launch
//   record — each naming an id (or, for the last two, a desktop file path);
//   4. StartupWMClass equal to the instance name, then to the class name —
//      exactly first, then ignoring case (class name first);
//   5. a desktop id equal to the instance, then the class name; then the
//      last dotted segment of an id ("org.gnome.Nautilus" ↔ "Nautilus");
//   6. the Name equal to the instance, then the class name; then the Exec
//      program equal to the instance name.
// Other WM_CLASS comparisons ignore ASCII case, as desktop shells do. A clue that
// names no installed entry is passed over, since its app could not be opened
// again by id anyway.
std::optional<DesktopEntryFacts> resolveWindowApp(const WindowAppFacts& window,
                                                  const std::vector<DesktopEntryFacts>& installed);

} // namespace kavo
