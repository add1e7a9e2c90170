#pragma once

#include "core/Json.h"
#include "service/TokenUsage.h"

#include <optional>
#include <string>
#include <vector>

namespace kavo {

// Reply of the responses call that rewrites a transcript.
struct RewriteResponse {
    // One part of an output item; only "output_text" parts carry our text.
    struct Content {
        std::string type;
        std::optional<std::string> text;

        friend bool operator==(const Content&, const Content&) = default;
    };

    // One output item; only "message" items carry text for us.
    struct Output {
        std::string type;
        std::optional<std::vector<Content>> content;

        friend bool operator==(const Output&, const Output&) = default;
    };

    // Only "completed" counts as finished.
    std::string status;
    std::vector<Output> output;
    std::optional<TokenUsage> usage;

    friend bool operator==(const RewriteResponse&, const RewriteResponse&) = default;

    // The rewritten text: the "output_text" parts of the "message" items, in
    // order, joined by line feeds and trimmed. Throws VoiceError when the
    // response did not complete or holds no text.
    std::string completedText() const;
};

void to_json(Json& j, const RewriteResponse::Content& content);
void from_json(const ParsedJson& j, RewriteResponse::Content& content);
void to_json(Json& j, const RewriteResponse::Output& output);
void from_json(const ParsedJson& j, RewriteResponse::Output& output);
// Keys: "status" and "output" (required), "usage".
void to_json(Json& j, const RewriteResponse& response);
void from_json(const ParsedJson& j, RewriteResponse& response);

} // namespace kavo
