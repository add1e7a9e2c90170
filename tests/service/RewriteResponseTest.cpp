/*
 * Checks how a decoded rewrite reply yields its finished text. completedText accepts only the
 * status "completed", gathers the text of output_text parts inside message items, joins them with
 * line feeds and trims the result; otherwise it throws a VoiceError whose message the table
 * compares. A second test shows the usage block surviving a decode-encode round trip. A third
 * shows decoding stopping at a missing or mistyped required member and reporting its path.
 */
#include "service/RewriteResponse.h"
#include "service/VoiceError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo {
namespace {

// The two messages completedText throws, compared whole after the "error: " prefix, so any change
// of wording fails the table.
const std::string notFinished = "Tekstbehandlingen blev ikke færdig. Den direkte tekst er bevaret.";
const std::string noText = "Tekstbehandlingen gav ingen tekst. Den direkte tekst er bevaret.";

// Turns either outcome into one string, so results and refusals share one column of the table;
// decoding stays outside the try, so a DecodingError fails the test instead of becoming an error
// string.
std::string completedTextOrError(const std::string& body) {
    auto reply = decodeJson<RewriteResponse>(body);
    try {
        return reply.completedText();
    } catch (const VoiceError& e) {
        return "error: " + e.message();
    }
}

TEST(RewriteResponse, CompletedTextPicksTheOutputTextOfMessageItems) {
    struct Case {
        const char* name;
        std::string body;
        std::string expected;
    };
    // Traced for the blank case: "\n\n" and " " join to "\n\n\n ", which trims to nothing and so
    // counts as no text. A null text, a missing text or a part of another type is skipped, not an
    // error, and a capitalised status is refused like any other status.
    const std::vector<Case> cases = {
        {"reasoning item before the message",
         R"({"status":"completed","output":[{"type":"reasoning","summary":[]},)"
         R"({"type":"message","role":"assistant","content":[{"type":"output_text","text":"  Hej.\n"}]}]})",
         "Hej."},
        {"two parts in one message",
         R"({"status":"completed","output":[{"type":"message","content":[)"
         R"({"type":"output_text","text":"A"},{"type":"output_text","text":"B"}]}]})",
         "A\nB"},
        {"two messages",
         R"({"status":"completed","output":[{"type":"message","content":[{"type":"output_text","text":"A"}]},)"
         R"({"type":"message","content":[{"type":"output_text","text":"B"}]}]})",
         "A\nB"},
        {"other parts and parts without text are skipped",
         R"({"status":"completed","output":[{"type":"message","content":[{"type":"refusal","text":"no"},)"
         R"({"type":"output_text"},{"type":"output_text","text":"ja"},{"type":"output_text","text":null}]},)"
         R"({"type":"message"}]})",
         "ja"},
        {"text of a non-message item is ignored",
         R"({"status":"completed","output":[{"type":"tool","content":[{"type":"output_text","text":"x"}]}]})",
         "error: " + noText},
        {"nothing left", R"({"status":"completed","output":[]})", "error: " + noText},
        {"blank lines only",
         R"({"status":"completed","output":[{"type":"message","content":[{"type":"output_text","text":"\n\n"},)"
         R"({"type":"output_text","text":" "}]}]})",
         "error: " + noText},
        {"not completed, even with text",
         R"({"status":"incomplete","output":[{"type":"message","content":[{"type":"output_text","text":"A"}]}]})",
         "error: " + notFinished},
        {"status compared exactly",
         R"({"status":"Completed","output":[{"type":"message","content":[{"type":"output_text","text":"A"}]}]})",
         "error: " + notFinished},
    };
    for (const auto& c : cases) EXPECT_EQ(completedTextOrError(c.body), c.expected) << c.name;
}

TEST(RewriteResponse, DecodesUsageAndRoundTrips) {
    auto reply = decodeJson<RewriteResponse>(
        R"({"id":"resp_1","status":"completed","output":[{"type":"message","content":[{"type":"output_text","text":"A"}]}],)"
        R"("usage":{"input_tokens":10,"input_tokens_details":{"cached_tokens":0},"output_tokens":2,"total_tokens":12}})");
    ASSERT_TRUE(reply.usage);
    // A cached_tokens of 0 still gives a present details object, not an absent one.
    EXPECT_EQ(reply.usage->inputTokensDetails, TokenInputDetails{0});
    // Encoding and then decoding gives back an equal reply, usage included.
    EXPECT_EQ(decodeJson<RewriteResponse>(encodeJson(reply)), reply);
}

TEST(RewriteResponse, RefusesMissingRequiredMembers) {
    // Each body lacks or mistypes one member. The path names it with dots for objects and indices
    // for array items, as in output[0].content[0].type, and a null output counts as missing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"output":[]})", "status"},
        {R"({"status":"completed"})", "output"},
        {R"({"status":"completed","output":null})", "output"},
        {R"({"status":"completed","output":[{"content":[]}]})", "output[0].type"},
        {R"({"status":"completed","output":[{"type":"message","content":[{"text":"x"}]}]})",
         "output[0].content[0].type"},
        {R"({"status":"completed","output":[],"usage":{"total_tokens":"x"}})", "usage.total_tokens"},
    };
    for (const auto& [body, path] : cases) {
        try {
            decodeJson<RewriteResponse>(body);
            // Reached only when decoding accepted a body it should have refused.
            ADD_FAILURE() << body << " decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.path(), path) << body;
        }
    }
}

} // namespace
} // namespace kavo
