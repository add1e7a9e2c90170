// The pointer monitor reads the pointer every motionSampleInterval while it
// moves. These hand-like shakes and circles, some just past the thresholds
// and some just short of them, must be judged the same at that sampling as
// at one sample a millisecond, wherever the samples fall in the motion.
#include "core/GestureEngine.h"
#include "core/PointerSampling.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>

namespace kavo {
namespace {

enum class Shape { sideways, upAndDown, circle };

struct Motion {
    std::string name;
    int preset;
    Shape shape;
    double size;   // half a swing for a shake, the radius for a circle (points)
    double period; // one swing, or one turn (seconds)
    bool recognised;
};

void PrintTo(const Motion& motion, std::ostream* out) {
    *out << motion.name;
}

// The pointer rests, then moves smoothly: a shake swings to and fro (the
// speed falls to nothing at each turn, as a hand's does), a circle turns
// two and a quarter times. Samples every `step` seconds, the first `offset`
// after the motion starts.
bool recognisedAt(const Motion& motion, double step, double offset) {
    GestureEngine engine;
    engine.parameters = GestureParameters::presets[static_cast<std::size_t>(motion.preset)];
    engine.allowed = motion.shape == Shape::circle ? std::set<Gesture>{Gesture::circle}
                                                   : std::set<Gesture>{Gesture::shake};
    constexpr double start = 10.0, x0 = 800.0, y0 = 500.0;
    const double length = motion.shape == Shape::circle ? 2.25 * motion.period : 4 * motion.period;
    bool found = engine.feed(x0, y0, start).has_value();
    // The last sample lands on the end, as a monitor's last read does.
    for (double t = offset;; t += step) {
        const double u = std::min(t, length);
        double x = x0, y = y0;
        if (motion.shape == Shape::circle) {
            const double angle = 2 * std::numbers::pi * u / motion.period;
            x += motion.size * std::sin(angle);
            y += motion.size * (1 - std::cos(angle));
        } else {
            const double swing = motion.size * std::sin(std::numbers::pi * u / motion.period);
            (motion.shape == Shape::sideways ? x : y) += swing;
        }
        found = engine.feed(x, y, start + 0.001 + u).has_value() || found;
        if (t >= length) break;
    }
    return found;
}

class CoarseSampling : public ::testing::TestWithParam<Motion> {};

TEST_P(CoarseSampling, JudgesAsSamplesAMillisecondApartDo) {
    const Motion& motion = GetParam();
    ASSERT_EQ(recognisedAt(motion, 0.001, 0.0), motion.recognised) << "the case itself";
    constexpr int phases = 20;
    for (int k = 0; k < phases; ++k) {
        const double offset = motionSampleInterval * k / phases;
        EXPECT_EQ(recognisedAt(motion, motionSampleInterval, offset), motion.recognised)
            << "first sample " << offset * 1000 << " ms into the motion";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Motions, CoarseSampling,
    ::testing::Values(
        // The fastest swings a hand makes (10 a second) just past the
        // distance: samples 25 ms apart already miss some of these.
        Motion{"Default240In50ms", 1, Shape::sideways, 120, 0.05, true},
        Motion{"MostSensitive160In50ms", 2, Shape::sideways, 80, 0.05, true},
        Motion{"LeastSensitive400In50ms", 0, Shape::sideways, 200, 0.05, true},
        Motion{"Default240In80ms", 1, Shape::sideways, 120, 0.08, true},
        Motion{"DefaultUpAndDown240In80ms", 1, Shape::upAndDown, 120, 0.08, true},
        Motion{"Default400In200ms", 1, Shape::sideways, 200, 0.2, true},
        // Short of the distance, or too slow on average: no sampling may
        // make these a shake.
        Motion{"Default160In50ms", 1, Shape::sideways, 80, 0.05, false},
        Motion{"LeastSensitive240In120ms", 0, Shape::sideways, 120, 0.12, false},
        Motion{"MostSensitive160In200ms", 2, Shape::sideways, 80, 0.2, false},
        // Circles: a quick one and a slow one, and one too small.
        Motion{"DefaultRadius40Turn200ms", 1, Shape::circle, 40, 0.2, true},
        Motion{"LeastSensitiveRadius60Turn800ms", 0, Shape::circle, 60, 0.8, true},
        Motion{"LeastSensitiveRadius40Turn300ms", 0, Shape::circle, 40, 0.3, false}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace kavo
