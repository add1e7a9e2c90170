#include "app/DanishInteger.h"

namespace kavo::DanishInteger {

std::string format(std::int64_t value) {
    // Through the unsigned magnitude so the smallest value has one too.
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

} // namespace kavo::DanishInteger
