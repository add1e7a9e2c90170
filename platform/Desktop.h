#pragma once

#include <string_view>

namespace kavo {

// The user's desktop session: its accessibility preferences and its handlers
// for links and folders. Main thread only.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The user asked the desktop to keep animations to a minimum.
    virtual bool reduceMotion() const = 0;
    // Hands `url` to the application the desktop opens such links with;
    // false when none could take it.
    virtual bool openURL(std::string_view url) = 0;
    // Shows the folder at `path` in the desktop's file manager; false when
    // nothing could show it.
    virtual bool openFolder(std::string_view path) = 0;
};

} // namespace kavo
