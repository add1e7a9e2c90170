#include "service/Kroner.h"

#include <cmath>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

namespace kavo::Kroner {

std::string format(double amount) {
    UErrorCode status = U_ZERO_ERROR;
    // Made per call: formatting happens when a view refreshes, not in a loop.
    auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale("da", "DK"))
                         .unit(icu::CurrencyUnit(u"DKK", status));
    if (!std::isfinite(amount)) amount = 0;
    icu::UnicodeString text = formatter.formatDouble(amount, status).toString(status);
    std::string out;
    if (U_FAILURE(status)) return out;
    text.toUTF8String(out);
    return out;
}

std::string fromUSD(double usd, double usdToDKK) {
    return format(usd * usdToDKK);
}

} // namespace kavo::Kroner
