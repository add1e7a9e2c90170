/*
 * Checks that DanishInteger::format puts a dot between each group of three digits and a leading
 * minus on negatives. The cases cover zero, the first grouping at 1000, and both extremes of
 * std::int64_t.
 */
#include "service/DanishInteger.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace kavo {
namespace {

// The figures ICU writes for "da_DK".
TEST(DanishIntegerTest, GroupsThousandsWithDots) {
    struct Case {
        std::int64_t value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {12345, "12.345"},
        {1234567, "1.234.567"},
        {-1234, "-1.234"},
        {std::numeric_limits<std::int64_t>::max(), "9.223.372.036.854.775.807"},
        {std::numeric_limits<std::int64_t>::min(), "-9.223.372.036.854.775.808"},
    };
    // The value is streamed into the failure message so that a broken case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(DanishInteger::format(c.value), c.text) << c.value;
}

} // namespace
} // namespace kavo
