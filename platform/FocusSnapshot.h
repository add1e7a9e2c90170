#pragma once

#include "platform/PasteKeys.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kavo {

// Identifies one element or window of another application, comparable
// across two snapshots ("atspi:<bus>:<path>", "x11:<window>").
struct ElementRef {
    std::string id;

    friend bool operator==(const ElementRef&, const ElementRef&) = default;
};

// A selected range of text; an empty one is the caret.
struct TextRange {
    std::int64_t location = 0;
    std::int64_t length = 0;

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// Where the user's typing goes now.
struct FocusSnapshot {
    // The frontmost application's process.
    std::int64_t pid = 0;
    std::string appName;
    // The frontmost application is this program.
    bool ownApp = false;
    std::optional<ElementRef> element;
    std::optional<ElementRef> window;
    std::optional<TextRange> selection;
    // The focused element is a password field.
    bool secure = false;
    // How the focused application takes a paste from the keyboard.
    PasteStyle pasteStyle = PasteStyle::standard;

    friend bool operator==(const FocusSnapshot&, const FocusSnapshot&) = default;
};

} // namespace kavo
