#pragma once

#include <string>

namespace kavo {

// An application's icon as the desktop names it: a name in the icon theme,
// or a file. Both empty when the app has none.
struct AppIcon {
    std::string themeName;
    std::string file;

    bool isEmpty() const { return themeName.empty() && file.empty(); }
    friend bool operator==(const AppIcon&, const AppIcon&) = default;
};

} // namespace kavo
