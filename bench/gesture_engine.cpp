// GestureEngine::feed per pointer sample, on the movements the engine sees
// most: idle drifting, a continuous shake, and a large slow circle that
// keeps the circle trace at its 512-point cap (every accepted sample then
// looks at all 512 points).

#include "core/CircleTrace.h"
#include "core/GestureEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

namespace {

using kavo::Gesture;
using kavo::GestureEngine;

struct Position {
    double x;
    double y;
};

// Paths are tables of 2^16 positions, replayed with an ever-growing clock.
constexpr std::size_t pathLength = std::size_t{1} << 16;
constexpr std::size_t pathMask = pathLength - 1;

// A hand resting on the mouse: steps of up to 3 points, drifting slowly.
std::vector<Position> idlePath() {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> step(-3.0, 3.0);
    std::vector<Position> path(pathLength);
    double x = 800;
    double y = 500;
    for (Position& position : path) {
        x += step(rng) + 0.2;
        y += step(rng);
        if (x > 1600) x -= 1200; // a jump back now and then
        position = {x, y};
    }
    return path;
}

// Back and forth along x: 100 points in `samplesPerSwing` samples.
std::vector<Position> shakePath(int samplesPerSwing) {
    std::vector<Position> path(pathLength);
    for (std::size_t k = 0; k < pathLength; ++k) {
        const int phase = static_cast<int>(k % (2 * samplesPerSwing));
        const int along = phase < samplesPerSwing ? phase : 2 * samplesPerSwing - phase;
        path[k] = {500.0 + 100.0 * along / samplesPerSwing, 400.0};
    }
    return path;
}

// Radius 400 with about 8 points of arc per sample (plus up to half a point
// of hand jitter): a sample every 7 ms keeps 512 points inside 3.6 s, and
// 512 samples cover only 1.6 turns, so the circle never completes and the
// trace stays full. The table closes on itself (209 turns), so replaying it
// is one endless circle. With `drift`, the hand also wanders sideways up to
// 150 points and back every 2048 samples, so the box, and with it the
// centre every point is measured from, moves far more often.
std::vector<Position> largeCirclePath(bool drift) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> jitter(-0.5, 0.5);
    const double angleStep = 2.0 * std::numbers::pi * 209.0 / static_cast<double>(pathLength);
    std::vector<Position> path(pathLength);
    for (std::size_t k = 0; k < pathLength; ++k) {
        const double angle = angleStep * static_cast<double>(k);
        const double sideways =
            drift ? 150.0 * std::sin(2.0 * std::numbers::pi * static_cast<double>(k) / 2048.0)
                  : 0.0;
        path[k] = {1000.0 + sideways + 400.0 * std::cos(angle) + jitter(rng),
                   700.0 + 400.0 * std::sin(angle) + jitter(rng)};
    }
    return path;
}

void replay(benchmark::State& state, GestureEngine& engine, const std::vector<Position>& path,
            double interval, std::size_t warmUp) {
    double time = 100.0;
    std::size_t k = 0;
    for (; k < warmUp; ++k, time += interval) {
        engine.feed(path[k & pathMask].x, path[k & pathMask].y, time);
    }
    std::size_t recognised = 0;
    for (auto _ : state) {
        const Position& position = path[k & pathMask];
        const auto gesture = engine.feed(position.x, position.y, time);
        recognised += gesture ? 1 : 0;
        benchmark::DoNotOptimize(gesture);
        time += interval;
        ++k;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["recognised"] =
        benchmark::Counter(static_cast<double>(recognised), benchmark::Counter::kAvgIterations);
}

void BM_IdleDrift(benchmark::State& state) {
    GestureEngine engine;
    engine.allowed = {Gesture::shake, Gesture::circle};
    replay(state, engine, idlePath(), 0.008, 0);
}
BENCHMARK(BM_IdleDrift);

// Swings of 100 points in 80 ms: a shake every four swings, then a second
// of cool-down.
void BM_ShakeRecognised(benchmark::State& state) {
    GestureEngine engine;
    engine.allowed = {Gesture::shake, Gesture::circle};
    replay(state, engine, shakePath(10), 0.008, 0);
}
BENCHMARK(BM_ShakeRecognised);

// Swings of 100 points in 120 ms, just too slow: every sample runs the
// trackers, nothing is recognised, no cool-down.
void BM_ShakeTooSlow(benchmark::State& state) {
    GestureEngine engine;
    engine.allowed = {Gesture::shake, Gesture::circle};
    replay(state, engine, shakePath(15), 0.008, 0);
}
BENCHMARK(BM_ShakeTooSlow);

void circleAtCap(benchmark::State& state, bool drift) {
    const std::vector<Position> path = largeCirclePath(drift);
    constexpr double interval = 0.007;
    constexpr std::size_t warmUp = 1000;

    // The engine's trace is not visible; a trace fed the same samples shows
    // what it holds.
    kavo::CircleTrace trace;
    double time = 100.0;
    for (std::size_t k = 0; k < warmUp; ++k, time += interval) {
        trace.feed(path[k].x, path[k].y, time, kavo::GestureParameters{}.minRadius);
    }
    if (trace.size() != kavo::CircleTrace::capacity || trace.progress() != 1) {
        state.SkipWithError("the circle trace is not held at its cap");
        return;
    }

    GestureEngine engine;
    engine.allowed = {Gesture::circle};
    replay(state, engine, path, interval, warmUp);
    if (state.counters["recognised"] != 0.0 || engine.progress() != 1) {
        state.SkipWithError("the large circle completed or lost its trace");
    }
}

void BM_LargeCircleAtCap(benchmark::State& state) { circleAtCap(state, false); }
BENCHMARK(BM_LargeCircleAtCap);

void BM_DriftingCircleAtCap(benchmark::State& state) { circleAtCap(state, true); }
BENCHMARK(BM_DriftingCircleAtCap);

} // namespace
