#pragma once

#include "platform/Clipboard.h"

namespace kavo {

// Clipboard on QClipboard: the CLIPBOARD selection, and PRIMARY when asked.
// Needs a QGuiApplication. Qt keeps serving the text to other programs for
// as long as we own the selection, so the text outlives this object.
class QtClipboard final : public Clipboard {
public:
    bool setText(std::string_view utf8, bool alsoSelection) override;
};

} // namespace kavo
