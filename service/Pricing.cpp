/*
 * Turns a model name, the seconds of audio sent and the reply's usage block into a PriceQuote: a
 * dollar amount plus the basis text naming how it was reckoned. The smart-text model is priced
 * only by tokens (0 when counts are missing), "gpt-transcribe" only by duration, and any other
 * model by tokens when both counts came, else per minute.
 */
#include "service/Pricing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kavo::Pricing {

namespace {

constexpr double perMillion = 1'000'000.0;

// Token counts come from the service's reply; a negative count is nonsense
// and would make a negative price, so it counts as 0.
double count(std::int64_t tokens) {
    return tokens > 0 ? static_cast<double>(tokens) : 0.0;
}

double minutes(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return 0;
    return seconds / 60.0;
}

bool hasTokenCounts(const std::optional<TokenUsage>& usage) {
    return usage && usage->inputTokens && usage->outputTokens;
}

} // namespace

PriceQuote quote(std::string_view model, double seconds, const std::optional<TokenUsage>& usage) {
    if (model == smartTextModel) {
        if (!hasTokenCounts(usage)) return {0, std::string(tokensNotReported)};
        const double input = count(*usage->inputTokens);
        const double output = count(*usage->outputTokens);
        double cached = 0;
        if (usage->inputTokensDetails && usage->inputTokensDetails->cachedTokens)
            cached = count(*usage->inputTokensDetails->cachedTokens);
        // Cached tokens are capped at the input count so the uncached part never goes negative:
        // input 1,000 with cached 1,200 gives cached 1,000, uncached 0.
        cached = std::min(cached, input);
        const double uncached = input - cached;
        return {(uncached * 0.1 + cached * 0.01 + output * 0.5) / perMillion,
                std::string(bySmartTextTokens)};
    }
    if (model == "gpt-transcribe") return {minutes(seconds) * 0.0045, std::string(byDuration)};

    const bool gpt4o = model == "gpt-4o-transcribe";
    if (hasTokenCounts(usage)) {
        const double factor = gpt4o ? 2.0 : 1.0;
        // For example, gpt-4o-transcribe with 1,000,000 input and 0 output tokens gives 1,000,000
        // × 1.25 × 2 / 1,000,000 = 2.5 USD.
        return {(count(*usage->inputTokens) * 1.25 + count(*usage->outputTokens) * 5.0) * factor /
                    perMillion,
                std::string(byTokens)};
    }
    return {minutes(seconds) * (gpt4o ? 0.006 : 0.003), std::string(byDuration)};
}

} // namespace kavo::Pricing
