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
    // The focused element as the accessibility tree names it; none when the
    // application does not say or did not answer in time.
    std::optional<ElementRef> element;
    // The window that has the keyboard focus, as the window system names it;
    // read with every snapshot, so two snapshots can be compared where one of
    // them has no element.
    std::optional<ElementRef> inputFocus;
    std::optional<ElementRef> window;
    std::optional<TextRange> selection;
    // The focused element is a password field.
    bool secure = false;
    // How the focused application takes a paste from the keyboard.
    PasteStyle pasteStyle = PasteStyle::standard;

    friend bool operator==(const FocusSnapshot&, const FocusSnapshot&) = default;
};

} // namespace kavo
