#pragma once

#include "core/Json.h"
#include "service/TokenUsage.h"

#include <optional>
#include <string>

namespace kavo {

// Reply of the transcription call.
struct TranscriptionResponse {
    std::string text;
    std::optional<TokenUsage> usage;

    friend bool operator==(const TranscriptionResponse&, const TranscriptionResponse&) = default;
};

// Keys: "text" (required), "usage". Other members of the reply are ignored.
void to_json(Json& j, const TranscriptionResponse& response);
void from_json(const ParsedJson& j, TranscriptionResponse& response);

} // namespace kavo
