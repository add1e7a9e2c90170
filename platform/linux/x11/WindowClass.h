#pragma once

#include <string>

namespace kavo {

// A window's WM_CLASS: the instance name (usually the program's own name,
// "gnome-terminal-server") and the class name ("Gnome-terminal").
struct WindowClass {
    std::string instance;
    std::string className;

    friend bool operator==(const WindowClass&, const WindowClass&) = default;
};

} // namespace kavo
