#pragma once

#include "core/Json.h"
#include "service/TokenInputDetails.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kavo {

// What one OpenAI call consumed, as the service reported it. Every member is
// optional; the usage ledger stores the block unchanged, so encoding writes
// back exactly the members that were received.
struct TokenUsage {
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
    std::optional<std::int64_t> totalTokens;
    // Billed audio seconds, when the service reports duration instead of tokens.
    std::optional<double> seconds;
    // The kind of report as the service names it ("tokens", "duration").
    std::optional<std::string> type;
    std::optional<TokenInputDetails> inputTokensDetails;

    friend bool operator==(const TokenUsage&, const TokenUsage&) = default;
};

// Keys, in this order: "input_tokens", "output_tokens", "total_tokens",
// "seconds", "type", "input_tokens_details". A whole number of seconds is
// written without a fraction ("12", not "12.0"), as the service sends it.
void to_json(Json& j, const TokenUsage& usage);
void from_json(const ParsedJson& j, TokenUsage& usage);

} // namespace kavo
