// The server's 32-bit millisecond stamps as seconds on a 64-bit clock.
#include "platform/linux/x11/ServerClock.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace kavo {
namespace {

constexpr std::uint64_t wrap = std::uint64_t{1} << 32;

TEST(ServerClock, StampsUnwrapAcrossTheServersWrapAround) {
    struct Step {
        std::uint32_t stamp;
        std::uint64_t milliseconds;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"plain", {{1000, 1000}, {1016, 1016}, {5000, 5000}}},
        {"one wrap", {{0xFFFFFF00u, 0xFFFFFF00u}, {0xFFFFFFFFu, 0xFFFFFFFFu}, {5, wrap + 5}}},
        {"two wraps",
         {{0xFFFFFFF0u, 0xFFFFFFF0u},
          {0x10u, wrap + 0x10},
          {0x80000000u, wrap + 0x80000000u},
          {0xFFFFFFF0u, 2 * wrap - 0x10},
          {3, 2 * wrap + 3}}},
        // Devices interleave: a stamp a little behind the newest is a
        // little earlier, on either side of a wrap.
        {"late event", {{2000, 2000}, {1990, 1990}, {2010, 2010}}},
        {"late event across a wrap",
         {{0xFFFFFFF0u, 0xFFFFFFF0u}, {4, wrap + 4}, {0xFFFFFFFEu, 0xFFFFFFFEu}, {8, wrap + 8}}},
        {"late event before the first", {{3, 3}, {0xFFFFFFFEu, 0}, {10, 10}}},
    };
    for (const Case& c : cases) {
        ServerClock clock;
        for (const Step& step : c.steps)
            EXPECT_EQ(clock.milliseconds(step.stamp), step.milliseconds)
                << c.name << ", stamp " << step.stamp;
    }
}

TEST(ServerClock, SecondsAreMillisecondsOverAThousand) {
    ServerClock clock;
    EXPECT_DOUBLE_EQ(clock.seconds(0xFFFFF000u), 4294963.2);
    EXPECT_DOUBLE_EQ(clock.seconds(2675), static_cast<double>(wrap + 2675) / 1000);
}

} // namespace
} // namespace kavo
