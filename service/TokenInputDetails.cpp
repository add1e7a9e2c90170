/*
 * Maps TokenInputDetails to and from JSON; a missing "cached_tokens" key decodes as absent, not as
 * zero.
 */
#include "service/TokenInputDetails.h"

namespace kavo {

void to_json(Json& j, const TokenInputDetails& details) {
    j = Json::object();
    putOptional(j, "cached_tokens", details.cachedTokens);
}

void from_json(const ParsedJson& j, TokenInputDetails& details) {
    details.cachedTokens = optional<std::int64_t>(j, "cached_tokens");
}

} // namespace kavo
