#pragma once

#include "service/PriceQuote.h"
#include "service/TokenUsage.h"

#include <optional>
#include <string_view>

namespace kavo::Pricing {

// Basis texts of a quote.
inline constexpr std::string_view byDuration = "Lydvarighed";
inline constexpr std::string_view byTokens = "API-tokens";
inline constexpr std::string_view bySmartTextTokens = "Tekstbehandling · API-tokens";
inline constexpr std::string_view tokensNotReported = "Tokens ikke oplyst";

// The model of the smart-text rewrite.
inline constexpr std::string_view smartTextModel = "gpt-6-luna";

// The estimated price of one call, computed locally from the published
// rates (model names compared exactly). `seconds` is the audio sent (0 for
// text calls), `usage` the reply's usage block.
PriceQuote quote(std::string_view model, double seconds, const std::optional<TokenUsage>& usage);

} // namespace kavo::Pricing
