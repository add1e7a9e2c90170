#pragma once

#include <string>

namespace kavo {

// An estimated price: US dollars and what the estimate rests on. Stored in a
// ledger entry as estimatedUSD and costBasis.
struct PriceQuote {
    double usd = 0;
    std::string basis;

    friend bool operator==(const PriceQuote&, const PriceQuote&) = default;
};

} // namespace kavo
