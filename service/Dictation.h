#pragma once

#include "core/Json.h"
#include "core/Uuid.h"
#include "service/Date.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kavo {

// One dictation in the history ("history.json", newest first). Created when
// the recording starts with an empty text; the processing pipeline fills it in.
struct Dictation {
    Uuid id;
    Date date;
    std::string text;
    double duration = 0;
    // Plain file name inside the audio folder ("<id>.m4a"); absent when no
    // audio file belongs to the record. Always resolved through
    // LocalFiles::audioURL, never joined to a path directly.
    std::optional<std::string> audioFile;
    std::string model;
    std::string language;
    std::string app;
    std::optional<std::string> failure;
    bool inserted = false;
    std::optional<std::string> rawText;
    std::optional<std::string> processingMode; // "smart" or "direct"
    std::optional<std::string> processingFailure;

    // Pieces of `text` between white-space characters.
    std::size_t words() const;

    friend bool operator==(const Dictation&, const Dictation&) = default;
};

// Keys in field order; optional fields omitted when absent. Every
// non-optional key is required on reading.
void to_json(Json& j, const Dictation& dictation);
void from_json(const ParsedJson& j, Dictation& dictation);

} // namespace kavo
