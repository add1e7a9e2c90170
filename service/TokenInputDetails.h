#pragma once

#include "core/Json.h"

#include <cstdint>
#include <optional>

namespace kavo {

// Breakdown of the input tokens of one call.
struct TokenInputDetails {
    // The part of the input tokens served from the service's cache.
    std::optional<std::int64_t> cachedTokens;

    friend bool operator==(const TokenInputDetails&, const TokenInputDetails&) = default;
};

// Keys: "cached_tokens"; absent members are omitted.
void to_json(Json& j, const TokenInputDetails& details);
void from_json(const ParsedJson& j, TokenInputDetails& details);

} // namespace kavo
