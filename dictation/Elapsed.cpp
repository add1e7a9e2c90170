/*
 * Formats a duration as minutes and zero-padded seconds, after clamping bad or huge input.
 */
#include "dictation/Elapsed.h"

#include <cmath>
#include <cstdio>

namespace kavo {

std::string elapsed(double seconds) {
    // 5999999 s keeps the minutes at five digits, well inside the 32-byte buffer.
    constexpr double longest = 99999.0 * 60 + 59;
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const auto whole = static_cast<long long>(std::min(std::trunc(seconds), longest));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

} // namespace kavo
