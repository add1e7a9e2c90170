#pragma once

#include <string_view>

namespace kavo {

// The desktop's clipboard. Main thread only.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Puts `utf8` on the clipboard, and on the primary selection too when
    // `alsoSelection` (terminals that paste from it). True when the text is
    // there afterwards.
    virtual bool setText(std::string_view utf8, bool alsoSelection) = 0;
};

} // namespace kavo
