/*
 * Encodes and decodes the rewrite call's reply and pulls out its finished text, so callers get
 * either non-blank rewritten text or a VoiceError. Decoding needs "status" and "output" at the top
 * and "type" on every output item and content part; "content", "text" and "usage" may be absent
 * and are left out again when encoding.
 */
#include "service/RewriteResponse.h"

#include "service/UnicodeText.h"
#include "service/VoiceError.h"

namespace kavo {

std::string RewriteResponse::completedText() const {
    // Any status other than exactly "completed" throws before the output is read, even when
    // partial text arrived.
    if (status != "completed")
        throw VoiceError("Tekstbehandlingen blev ikke færdig. Den direkte tekst er bevaret.");
    std::string joined;
    bool first = true;
    for (const auto& item : output) {
        if (item.type != "message" || !item.content) continue;
        for (const auto& part : *item.content) {
            if (part.type != "output_text" || !part.text) continue;
            // The separator is tracked by `first`, not by `joined` being empty, so an empty first
            // part still puts a line feed before the next part.
            if (!first) joined += '\n';
            joined += *part.text;
            first = false;
        }
    }
    // Trimming happens after joining, so parts that hold only white space give an empty text and
    // throw just as no parts would.
    std::string text = UnicodeText::trimmed(joined);
    if (text.empty())
        throw VoiceError("Tekstbehandlingen gav ingen tekst. Den direkte tekst er bevaret.");
    return text;
}

void to_json(Json& j, const RewriteResponse::Content& content) {
    j = Json::object();
    j["type"] = content.type;
    putOptional(j, "text", content.text);
}

void from_json(const ParsedJson& j, RewriteResponse::Content& content) {
    content.type = required<std::string>(j, "type");
    content.text = optional<std::string>(j, "text");
}

void to_json(Json& j, const RewriteResponse::Output& output) {
    j = Json::object();
    j["type"] = output.type;
    putOptional(j, "content", output.content);
}

void from_json(const ParsedJson& j, RewriteResponse::Output& output) {
    output.type = required<std::string>(j, "type");
    output.content = optional<std::vector<RewriteResponse::Content>>(j, "content");
}

void to_json(Json& j, const RewriteResponse& response) {
    j = Json::object();
    j["status"] = response.status;
    j["output"] = response.output;
    putOptional(j, "usage", response.usage);
}

void from_json(const ParsedJson& j, RewriteResponse& response) {
    response.status = required<std::string>(j, "status");
    response.output = required<std::vector<RewriteResponse::Output>>(j, "output");
    response.usage = optional<TokenUsage>(j, "usage");
}

} // namespace kavo
