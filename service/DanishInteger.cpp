#include "service/DanishInteger.h"

#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

namespace kavo::DanishInteger {

std::string format(std::int64_t value) {
    UErrorCode status = U_ZERO_ERROR;
    // Made per call: formatting happens when a view refreshes, not in a loop.
    const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale("da", "DK"));
    const icu::UnicodeString text = formatter.formatInt(value, status).toString(status);
    std::string out;
    if (U_FAILURE(status)) return std::to_string(value);
    text.toUTF8String(out);
    return out;
}

} // namespace kavo::DanishInteger
