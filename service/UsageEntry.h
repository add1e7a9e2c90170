#pragma once

#include "core/Json.h"
#include "core/Uuid.h"
#include "service/Date.h"
#include "service/TokenUsage.h"

#include <optional>
#include <string>

namespace kavo {

// One OpenAI call in the usage ledger ("usage.json", newest first). Priced
// once when it is recorded; the amount and its basis never change afterwards.
struct UsageEntry {
    Uuid id;
    Date date;
    std::string model;
    double duration = 0; // seconds of audio sent; 0 for text calls
    // The usage block as the service returned it; absent when none came.
    std::optional<TokenUsage> tokens;
    double estimatedUSD = 0;
    std::string costBasis;
    // "transcription" or "smart"; older entries have none.
    std::optional<std::string> kind;

    friend bool operator==(const UsageEntry&, const UsageEntry&) = default;
};

// Keys in field order; optional fields omitted when absent.
void to_json(Json& j, const UsageEntry& entry);
void from_json(const ParsedJson& j, UsageEntry& entry);

} // namespace kavo
