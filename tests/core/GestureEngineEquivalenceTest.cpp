/*
 * Runs GestureEngine and ReferenceGestureEngine side by side over 120 seeded random traces, each
 * made of 40 random pieces, and requires the same gesture and progress after every sample. Both
 * engines always get the same parameters and allowed gestures, drawn from a second generator
 * seeded from the trace seed. That generator also sometimes reconfigures and resets both engines
 * partway through a trace. At the end, counts of each recognised gesture and of samples taken with
 * a full circle trace show that the traces actually reached those states.
 */
#include "core/GestureEngine.h"
#include "tests/core/ReferenceGestureEngine.h"
#include "tests/core/TraceBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <vector>

namespace kavo {
namespace {

using testing::Along;
using testing::Answer;
using testing::ReferenceGestureEngine;
using testing::Sample;
using testing::TraceBuilder;
using testing::Turning;

// Pointer traces made of random pieces: shakes (some slanted, slow or
// short), circles and ellipses of every size, spirals whose box centre keeps
// moving, large fine circles that fill the 512-point trace, jitter, rests,
// pauses, jumps, bad samples, clocks that run backwards, repeated times and
// points on the axes through zero (with both signs of zero).
class RandomTrace {
public:
    // A seeded mt19937_64 makes each seed produce the same trace on every run, so the seed in a
    // failure message is enough to replay it.
    explicit RandomTrace(std::uint64_t seed) : rng_(seed) {}

    // Starts at a random point and time with a sample interval of 2 to 16 ms. Each piece continues
    // from where the previous one ended.
    std::vector<Sample> make(int pieces) {
        TraceBuilder trace(uniform(-2000, 4000), uniform(-2000, 3000), uniform(0, 1e5),
                           pick({0.002, 0.004, 0.008, 0.016}));
        for (int i = 0; i < pieces; ++i) addPiece(trace);
        return trace.samples();
    }

private:
    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng_);
    }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <class T>
    T pick(std::initializer_list<T> values) {
        // Picks each value with equal chance; the list needs at least one value.
        return *(values.begin() + between(0, static_cast<int>(values.size()) - 1));
    }
    Turning turning() { return chance(0.5) ? Turning::clockwise : Turning::counterClockwise; }

    void addPiece(TraceBuilder& trace) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        constexpr double infinity = std::numeric_limits<double>::infinity();
        // Sixteen outcomes: shakes take three of them, circles two, and every other piece one.
        switch (between(0, 15)) {
        case 0:
        case 1:
        case 2: { // a shake, mostly good
            const Along axis = chance(0.5) ? Along::x : Along::y;
            // The random sign makes shakes start in either direction. About three in ten also
            // drift up to 60 points across the axis.
            const double length = uniform(40, 160) * (chance(0.5) ? 1 : -1);
            trace.swings(axis, between(1, 5), length, uniform(0.03, 0.2),
                         chance(0.3) ? uniform(-60, 60) : 0.0);
            // A return movement along the shake axis, which can close the last swing.
            if (axis == Along::x) {
                trace.line(uniform(-40, 40), 0, 0.024);
            } else {
                trace.line(0, uniform(-40, 40), 0.024);
            }
            break;
        }
        case 3:
        case 4: // circles
            trace.circles(uniform(20, 300), uniform(0.3, 3.0), uniform(3, 25), turning());
            break;
        case 5: // ellipses
            trace.ellipse(uniform(20, 200), uniform(20, 200), uniform(0.5, 3.0), uniform(0.05, 0.4),
                          turning());
            break;
        case 6: { // a large fine circle: the trace fills to its cap
            // Short intervals and radii of 350 to 500 make each turn hundreds of samples long, so
            // the circle trace reaches its capacity; the test counts those samples.
            const double interval = pick({0.002, 0.004, 0.006});
            trace.interval(interval).circles(uniform(350, 500), uniform(1.0, 2.8), uniform(6.5, 9),
                                             turning());
            break;
        }
        case 7: { // a spiral: the box, and so the centre, changes all the time
            // The centre lies 100 points to the left of the pointer, so the spiral begins near it.
            // Steps are relative, so the current position is subtracted to land on each absolute
            // spiral point. The radius never drops below 10.
            const double cx = trace.x() - 100;
            const double cy = trace.y();
            const double growth = uniform(-0.3, 0.6);
            const double step = uniform(0.03, 0.2);
            const int count = between(50, 700);
            for (int k = 1; k <= count; ++k) {
                const double radius = std::max(10.0, 100 + growth * k);
                const double angle = k * step;
                trace.step(cx + radius * std::cos(angle) - trace.x(),
                           cy + radius * std::sin(angle) - trace.y(), 0.004);
            }
            break;
        }
        case 8: // jitter
            // The count is drawn once, when the loop starts.
            for (int k = between(5, 200); k > 0; --k) {
                trace.step(uniform(-4, 4), uniform(-4, 4), uniform(0.001, 0.02));
            }
            break;
        case 9: // a slow drift, or a rest
            if (chance(0.5)) {
                trace.line(uniform(-300, 300), uniform(-300, 300), uniform(0.2, 2.0));
            } else {
                trace.hold(uniform(0.05, 0.5));
            }
            break;
        case 10: // a pause, sometimes longer than the trackers wait
            trace.pause(pick({0.2, 0.9, 1.1, 1.2, 2.5}));
            break;
        case 11: // a jump of 600 points or more
            trace.step(pick({600.0, -600.0, 750.0}), pick({0.0, 300.0}), 0.008);
            break;
        case 12: { // a bad sample
            // One bad value goes into x, y or the time; the other two continue the trace normally.
            const double bad = pick({nan, infinity, -infinity});
            switch (between(0, 2)) {
            case 0: trace.raw(bad, trace.y(), trace.time() + 0.008); break;
            case 1: trace.raw(trace.x(), bad, trace.time() + 0.008); break;
            default: trace.raw(trace.x(), trace.y(), bad); break;
            }
            break;
        }
        case 13: // the clock runs backwards
            // Moves the builder's clock back by between 1 ms and 1000 s; later pieces carry on
            // from the earlier time.
            trace.clock(trace.time() - pick({0.001, 0.5, 3.0, 1000.0}));
            break;
        case 14: // several samples at one time, and equal points
            // Steps with zero time give several samples at one timestamp, and half of them also
            // keep x unchanged. The final 8 ms step with no movement repeats a point.
            for (int k = between(1, 5); k > 0; --k) {
                trace.step(chance(0.5) ? 0.0 : uniform(-20, 20), uniform(-20, 20), 0.0);
            }
            trace.step(0, 0, 0.008);
            break;
        default: { // a square around the origin, through signed zeros
            const double r = uniform(40, 150);
            // Each zero is given a random sign, so the engines see both +0.0 and -0.0 on the axes.
            const std::array<std::array<double, 2>, 4> corners{
                {{r, chance(0.5) ? 0.0 : -0.0},
                 {chance(0.5) ? 0.0 : -0.0, r},
                 {-r, chance(0.5) ? 0.0 : -0.0},
                 {chance(0.5) ? 0.0 : -0.0, -r}}};
            double time = trace.time();
            for (int k = 0; k < between(8, 40); ++k) {
                time += 0.03;
                // Raw samples use absolute corner coordinates, so the pointer jumps onto the
                // square wherever it was.
                trace.raw(corners[k % 4][0], corners[k % 4][1], time);
            }
            // Moves the builder's clock to the last corner's time so later pieces follow it.
            trace.clock(time);
            break;
        }
        }
        // Occasionally changes the sample interval for the pieces that follow.
        if (chance(0.1)) trace.interval(pick({0.002, 0.004, 0.008, 0.016}));
    }

    std::mt19937_64 rng_;
};

// Bit i selects allGestures[i]; values 0 to 15 cover every subset of the first four entries. For
// example, 5 selects entries 0 and 2.
std::set<Gesture> allowedSet(unsigned bits) {
    std::set<Gesture> allowed;
    for (int i = 0; i < 4; ++i) {
        if (bits & (1u << i)) allowed.insert(allGestures[i]);
    }
    return allowed;
}

TEST(GestureEngineEquivalence, MatchesTheStepByStepRulesOnEverySample) {
    std::map<Gesture, int> recognised;
    std::size_t samples = 0;
    std::size_t fullTrace = 0;
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        RandomTrace random(seed);
        const std::vector<Sample> trace = random.make(40);
        // A separate generator keeps configuration choices from shifting the random trace;
        // multiplying by 7919 gives each seed a different stream.
        std::mt19937_64 choices(seed * 7919);

        GestureEngine engine;
        ReferenceGestureEngine reference;
        const auto configure = [&] {
            // One of the three presets, copied to both engines so they always agree on parameters.
            const GestureParameters parameters = GestureParameters::presets[choices() % 3];
            // Mostly the sets the settings produce; sometimes any subset.
            const std::set<Gesture> allowed =
                choices() % 2 ? allowedSet(static_cast<unsigned>(choices() % 16))
                              : std::set<Gesture>{Gesture::shake, Gesture::circle};
            engine.parameters = reference.parameters = parameters;
            engine.allowed = reference.allowed = allowed;
        };
        configure();

        for (std::size_t i = 0; i < trace.size(); ++i) {
            const Sample& sample = trace[i];
            // A draw of about one in a thousand reconfigures both engines and resets them; failing
            // that, a second draw may reset them only. Resetting both together keeps their states
            // comparable.
            if (choices() % 1000 == 0) {
                configure();
                engine.reset();
                reference.reset();
            } else if (choices() % 1000 == 0) {
                engine.reset();
                reference.reset();
            }
            // Progress is read after each feed, so it reflects that sample.
            const Answer expected{reference.feed(sample.x, sample.y, sample.time),
                                  reference.progress()};
            const Answer actual{engine.feed(sample.x, sample.y, sample.time), engine.progress()};
            // ASSERT stops the test at the first mismatch; the message gives the seed, sample
            // index and values needed to replay it.
            ASSERT_EQ(actual, expected) << "seed " << seed << ", sample " << i << " (" << sample.x
                                        << ", " << sample.y << ", " << sample.time << ")";
            if (actual.gesture) ++recognised[*actual.gesture];
            // Counts samples at which the reference's circle trace holds exactly
            // CircleTrace::capacity points.
            if (reference.circlePoints() == CircleTrace::capacity) ++fullTrace;
            ++samples;
        }
    }
    // The traces must reach every kind of result, or the comparison proves little.
    EXPECT_GT(recognised[Gesture::horizontal], 20);
    EXPECT_GT(recognised[Gesture::vertical], 20);
    EXPECT_GT(recognised[Gesture::circle], 20);
    EXPECT_GT(fullTrace, 1000u);
    // Records the number of compared samples in the test report.
    RecordProperty("samples", static_cast<int>(samples));
}

} // namespace
} // namespace kavo
