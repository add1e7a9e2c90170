#pragma once

#include <string_view>

namespace kavo {

// The user's desktop session: its accessibility preferences and its handlers
// for links. Main thread only.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The user asked the desktop to keep animations to a minimum.
    virtual bool reduceMotion() const = 0;
    // Hands `url` to the application the desktop opens such links with;
    // false when none could take it.
    virtual bool openURL(std::string_view url) = 0;
};

} // namespace kavo
