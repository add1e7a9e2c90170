/*
 * Checks Pricing::quote against a table of model name, audio seconds and optional token usage,
 * comparing both the dollar amount and the Danish basis text. The cases cover token pricing with
 * and without cached input, per-minute pricing, falling back from tokens to minutes when usage is
 * incomplete, exact model-name matching, and negative or NaN input giving zero cost.
 */
#include "service/Pricing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

// Builds a TokenUsage with only the counts the pricing reads; the input-details block is attached
// only when a cached count is given, so "without cache block" differs from a cached count of zero.
TokenUsage tokens(std::optional<std::int64_t> input, std::optional<std::int64_t> output,
                  std::optional<std::int64_t> cached = std::nullopt) {
    TokenUsage usage;
    usage.inputTokens = input;
    usage.outputTokens = output;
    if (cached) usage.inputTokensDetails = TokenInputDetails{cached};
    return usage;
}

TEST(Pricing, QuotesByTheRulesOfEachModel) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::string model;
        double seconds;
        std::optional<TokenUsage> usage;
        double usd;
        std::string basis;
    };
    // The smart-text expectations fit 1e-7 dollars per input token, 1e-8 per cached token and 5e-7
    // per output token: 600*1e-7 + 400*1e-8 + 500*5e-7 = 0.000314, and with 5000 cached the cached
    // count is capped at the 1000 input tokens, giving 1000*1e-8 = 0.00001.
    const std::vector<Case> cases = {
        {"smart text with cache", "gpt-6-luna", 0, tokens(1000, 500, 400), 0.000314,
         "Tekstbehandling · API-tokens"},
        {"smart text without cache block", "gpt-6-luna", 0, tokens(1000, 500), 0.00035,
         "Tekstbehandling · API-tokens"},
        {"cached beyond input is limited", "gpt-6-luna", 0, tokens(1000, 0, 5000), 0.00001,
         "Tekstbehandling · API-tokens"},
        {"negative cached counts as 0", "gpt-6-luna", 0, tokens(1000, 0, -50), 0.0001,
         "Tekstbehandling · API-tokens"},
        {"smart text without usage", "gpt-6-luna", 30, std::nullopt, 0, "Tokens ikke oplyst"},
        {"smart text without output", "gpt-6-luna", 0, tokens(1000, std::nullopt), 0,
         "Tokens ikke oplyst"},
        {"gpt-transcribe ignores tokens", "gpt-transcribe", 90, tokens(1000, 200), 0.00675,
         "Lydvarighed"},
        {"gpt-transcribe negative seconds", "gpt-transcribe", -5, std::nullopt, 0, "Lydvarighed"},
        {"gpt-transcribe NaN seconds", "gpt-transcribe", nan, std::nullopt, 0, "Lydvarighed"},
        {"gpt-4o tokens doubled", "gpt-4o-transcribe", 60, tokens(1000, 200), 0.0045, "API-tokens"},
        {"gpt-4o by minute", "gpt-4o-transcribe", 60, std::nullopt, 0.006, "Lydvarighed"},
        {"gpt-4o half a token block", "gpt-4o-transcribe", 30, tokens(1000, std::nullopt), 0.003,
         "Lydvarighed"},
        {"other model tokens", "whisper-1", 60, tokens(1000, 200), 0.00225, "API-tokens"},
        {"other model by minute", "whisper-1", 120, std::nullopt, 0.006, "Lydvarighed"},
        {"names are exact", "GPT-TRANSCRIBE", 60, std::nullopt, 0.003, "Lydvarighed"},
        {"negative token counts cost nothing", "whisper-1", 0, tokens(-1000, -200), 0,
         "API-tokens"},
    };
    for (const auto& c : cases) {
        PriceQuote quote = Pricing::quote(c.model, c.seconds, c.usage);
        // The 1e-15 tolerance only absorbs floating-point rounding, so any change to a rate shows
        // up as a failure.
        EXPECT_NEAR(quote.usd, c.usd, 1e-15) << c.name;
        EXPECT_EQ(quote.basis, c.basis) << c.name;
    }
}

} // namespace
} // namespace kavo
