/*
 * Maps the transcription reply to and from JSON; decoding requires "text", while a missing usage
 * block stays absent.
 */
#include "service/TranscriptionResponse.h"

namespace kavo {

void to_json(Json& j, const TranscriptionResponse& response) {
    j = Json::object();
    j["text"] = response.text;
    putOptional(j, "usage", response.usage);
}

void from_json(const ParsedJson& j, TranscriptionResponse& response) {
    response.text = required<std::string>(j, "text");
    response.usage = optional<TokenUsage>(j, "usage");
}

} // namespace kavo
