/*
 * Checks that TokenUsage decodes each member it knows, drops unknown members and nulls, and
 * encodes back in one fixed order: input_tokens, output_tokens, total_tokens, seconds, type,
 * input_tokens_details. Blocks already in that order therefore come back byte for byte. A wrongly
 * typed member makes decoding throw with that member's path.
 */
#include "service/TokenUsage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo {
namespace {

// The ledger stores the block unchanged: what was received is what is
// written back, member for member, in the fixed key order.
TEST(TokenUsage, EncodesExactlyTheMembersItDecoded) {
    // Covers an empty object, an integral and a fractional seconds value (7 stays 7, not 7.0), an
    // empty details object that stays present, and every member at once.
    const std::vector<std::string> blocks = {
        R"({})",
        R"({"input_tokens":12,"output_tokens":30,"total_tokens":42})",
        R"({"seconds":7,"type":"duration"})",
        R"({"seconds":2.35,"type":"duration"})",
        R"({"input_tokens":5,"input_tokens_details":{}})",
        R"({"input_tokens":900,"output_tokens":4,"total_tokens":904,"type":"tokens","input_tokens_details":{"cached_tokens":128}})",
        R"({"input_tokens":1,"output_tokens":2,"total_tokens":3,"seconds":0.1,"type":"x","input_tokens_details":{"cached_tokens":0}})",
    };
    for (const auto& block : blocks) {
        auto usage = decodeJson<TokenUsage>(block);
        EXPECT_EQ(encodeJson(usage), block);
        EXPECT_EQ(decodeJson<TokenUsage>(encodeJson(usage)), usage) << block;
    }
}

TEST(TokenUsage, DecodesTheServicesFormIgnoringUnknownMembersAndNulls) {
    auto usage = decodeJson<TokenUsage>(
        R"({"type":"tokens","total_tokens":10,"input_tokens":7,"output_tokens":3,)"
        R"("input_tokens_details":{"cached_tokens":2,"audio_tokens":7},"output_tokens_details":{},)"
        R"("seconds":null})");
    // Aggregate order is inputTokens, outputTokens, totalTokens, seconds, type,
    // inputTokensDetails. seconds is absent because the service sent null, the cached count 2 is
    // kept, and audio_tokens and output_tokens_details are dropped.
    TokenUsage expected{7, 3, 10, std::nullopt, "tokens", TokenInputDetails{2}};
    EXPECT_EQ(usage, expected);
    // Re-encoded in the fixed order, unknown members and nulls gone.
    EXPECT_EQ(encodeJson(usage),
              R"({"input_tokens":7,"output_tokens":3,"total_tokens":10,"type":"tokens",)"
              R"("input_tokens_details":{"cached_tokens":2}})");
}

TEST(TokenUsage, SecondsOnlyLeavesEveryTokenCountAbsent) {
    auto usage = decodeJson<TokenUsage>(R"({"seconds":3.5,"type":"duration"})");
    EXPECT_FALSE(usage.inputTokens);
    EXPECT_FALSE(usage.outputTokens);
    EXPECT_FALSE(usage.totalTokens);
    EXPECT_FALSE(usage.inputTokensDetails);
    EXPECT_EQ(usage.seconds, 3.5);
}

TEST(TokenUsage, EqualityComparesEveryMember) {
    const TokenUsage base{1, 2, 3, 4.5, "tokens", TokenInputDetails{6}};
    // Six copies of base, each differing in one member, one of them by clearing it; a
    // default-built TokenInputDetails must differ from one holding 6.
    std::vector<TokenUsage> changed(6, base);
    changed[0].inputTokens = 9;
    changed[1].outputTokens.reset();
    changed[2].totalTokens = 4;
    changed[3].seconds = 4.25;
    changed[4].type = "duration";
    changed[5].inputTokensDetails = TokenInputDetails{};
    for (const auto& other : changed) EXPECT_NE(other, base);
    // A copy compares equal.
    EXPECT_EQ(TokenUsage(base), base);
}

TEST(TokenUsage, RefusesMembersOfTheWrongType) {
    // A string, a fraction or a boolean is not taken as a count, and an array is not taken as the
    // details object; nested paths join with a dot.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"input_tokens":"12"})", "input_tokens"},
        {R"({"output_tokens":1.5})", "output_tokens"},
        {R"({"seconds":"3"})", "seconds"},
        {R"({"type":1})", "type"},
        {R"({"input_tokens_details":{"cached_tokens":true}})", "input_tokens_details.cached_tokens"},
        {R"({"input_tokens_details":[]})", "input_tokens_details"},
    };
    for (const auto& [text, path] : cases) {
        try {
            decodeJson<TokenUsage>(text);
            ADD_FAILURE() << text << " decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.path(), path) << text;
        }
    }
}

} // namespace
} // namespace kavo
