/*
 * Checks how AppInfo::buildNumber turns text into a signed 64-bit build number, with 0 for
 * anything it refuses.
 */
#include "platform/AppInfo.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace kavo {
namespace {

TEST(AppInfoTest, ABuildNumberIsDecimalOrZero) {
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    constexpr auto least = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::string text;
        std::int64_t build;
    };
    // Only a whole string of decimal digits, with at most one leading sign and a value that fits
    // in int64, parses. Anything else gives 0, including values one past either limit and
    // surrounding blanks.
    const std::vector<Case> cases = {
        {"", 0},
        {"0", 0},
        {"42", 42},
        {"+7", 7},
        {"-3", -3},
        {"007", 7},
        {"9223372036854775807", most},
        {"9223372036854775808", 0},
        {"-9223372036854775808", least},
        {"-9223372036854775809", 0},
        {"99999999999999999999999", 0},
        {"+", 0},
        {"-", 0},
        {"1.2", 0},
        {" 5", 0},
        {"5 ", 0},
        {"+-5", 0},
        {"12a", 0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(AppInfo::buildNumber(k.text), k.build) << '"' << k.text << '"';
}

} // namespace
} // namespace kavo
