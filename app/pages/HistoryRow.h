#pragma once

#include "core/Uuid.h"
#include "service/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace kavo {

// One history entry as the history page shows it.
struct HistoryRow {
    enum class Audio { playable, playing, none };

    Uuid id;
    Date date;
    // The finished text; when the transcription failed and left no text,
    // the failure instead (and `failed` is set).
    std::string text;
    bool failed = false;
    std::string app;
    // "Smart tekst", then "Sendt til felt" or "Manuel indsættelse".
    std::vector<std::string> badges;
    std::string duration; // "1:15"
    std::string words;    // "12 ord"
    Audio audio = Audio::none;
    // "Afspil indtaling", "Stop" or "Lyd ikke gemt".
    std::string audioLabel;
    bool canCopy = false;
    bool canRetry = false;
    bool canDelete = false;
    // "Direkte tekst · behandling fejlede" when the rewrite failed and the
    // direct transcript was kept; the direct text can then be copied.
    std::optional<std::string> processingNote;
    bool canCopyDirect = false;

    friend bool operator==(const HistoryRow&, const HistoryRow&) = default;
};

} // namespace kavo
