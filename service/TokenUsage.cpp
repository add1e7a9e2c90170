/*
 * Converts a TokenUsage to and from JSON with every key optional, so a block read from the service
 * can be stored and written back with just the members it had.
 */
#include "service/TokenUsage.h"

#include <cmath>

namespace kavo {

namespace {
// Whole numbers well inside the range where a double is exact.
constexpr double exactIntegerLimit = 9007199254740992.0; // 2^53
} // namespace

void to_json(Json& j, const TokenUsage& usage) {
    j = Json::object();
    putOptional(j, "input_tokens", usage.inputTokens);
    putOptional(j, "output_tokens", usage.outputTokens);
    putOptional(j, "total_tokens", usage.totalTokens);
    if (usage.seconds) {
        double s = *usage.seconds;
        // A finite whole number below 2^53 converts to an integer exactly, so 12.0 is written as
        // 12; fractions, larger values, NaN and infinity stay doubles.
        if (std::isfinite(s) && std::trunc(s) == s && std::fabs(s) < exactIntegerLimit)
            j["seconds"] = static_cast<std::int64_t>(s);
        else
            j["seconds"] = s;
    }
    putOptional(j, "type", usage.type);
    putOptional(j, "input_tokens_details", usage.inputTokensDetails);
}

void from_json(const ParsedJson& j, TokenUsage& usage) {
    usage.inputTokens = optional<std::int64_t>(j, "input_tokens");
    usage.outputTokens = optional<std::int64_t>(j, "output_tokens");
    usage.totalTokens = optional<std::int64_t>(j, "total_tokens");
    usage.seconds = optional<double>(j, "seconds");
    usage.type = optional<std::string>(j, "type");
    usage.inputTokensDetails = optional<TokenInputDetails>(j, "input_tokens_details");
}

} // namespace kavo
