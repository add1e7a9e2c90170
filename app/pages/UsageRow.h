#pragma once

#include "service/Date.h"

#include <string>

namespace kavo {

// One API call as the usage page lists it.
struct UsageRow {
    Date date;
    // "Tekstbehandling · gpt-6-luna" for a rewrite, "1:30 lyd" for a
    // transcription.
    std::string kind;
    std::string model;
    // "1.234 tokens", or "Tokens ikke oplyst" (and `tokensMissing`).
    std::string tokens;
    bool tokensMissing = false;
    std::string cost; // "$0.0045"
    std::string basis;

    friend bool operator==(const UsageRow&, const UsageRow&) = default;
};

} // namespace kavo
