/*
 * Checks that a transcription reply needs a text string, which may be empty, takes an optional
 * usage block, and ignores other members such as logprobs.
 */
#include "service/TranscriptionResponse.h"

#include <gtest/gtest.h>

namespace kavo {
namespace {

TEST(TranscriptionResponse, TextAloneDecodesWithoutUsage) {
    auto reply = decodeJson<TranscriptionResponse>(R"({"text":"Hej med dig","logprobs":[]})");
    EXPECT_EQ(reply, (TranscriptionResponse{"Hej med dig", std::nullopt}));
}

TEST(TranscriptionResponse, CarriesTheUsageBlock) {
    auto reply = decodeJson<TranscriptionResponse>(
        R"({"text":"","usage":{"type":"tokens","input_tokens":40,"output_tokens":5,"total_tokens":45}})");
    ASSERT_TRUE(reply.usage);
    EXPECT_EQ(reply.usage->inputTokens, 40);
    EXPECT_EQ(reply.usage->type, "tokens");
    EXPECT_EQ(reply.text, "");
}

TEST(TranscriptionResponse, RefusesAReplyWithoutText) {
    // Missing, null or numeric text, a top-level array and input that is not JSON all throw
    // DecodingError.
    for (const char* text : {R"({"usage":{"seconds":3}})", R"({"text":null})", R"({"text":3})",
                             R"(["text"])", "not json"}) {
        EXPECT_THROW(decodeJson<TranscriptionResponse>(text), DecodingError) << text;
    }
}

} // namespace
} // namespace kavo
