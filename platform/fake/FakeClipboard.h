#pragma once

#include "platform/Clipboard.h"

#include <optional>
#include <string>

namespace kavo {

// A clipboard in memory; a test can make it refuse.
class FakeClipboard final : public Clipboard {
public:
    std::optional<std::string> text;
    std::optional<std::string> selection;
    bool refuses = false;

    bool setText(std::string_view utf8, bool alsoSelection) override {
        if (refuses) return false;
        text = std::string(utf8);
        if (alsoSelection) selection = std::string(utf8);
        return true;
    }
};

} // namespace kavo
