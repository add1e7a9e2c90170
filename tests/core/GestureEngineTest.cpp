/*
 * Example-based tests for GestureEngine. Each builds a trace with TraceBuilder and plays it
 * through a fresh engine; play returns one Answer per sample, holding the recognised gesture if
 * any and the progress. The shake tests cover the three-swing rule, per-preset distance and speed
 * limits, the retreat that closes a swing, slow or slanted swings, the 0.7 s window, and
 * horizontal precedence. The circle tests cover the 4π sweep, the 3.6 s and 512-point trace
 * limits, the box shape, pauses and jumps. Further tests check allowed-gesture filtering, the
 * one-second cool-down, bad samples and clocks that run backwards.
 */
#include "core/GestureEngine.h"
#include "tests/core/TraceBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace kavo {
namespace {

using testing::Along;
using testing::Answer;
using testing::play;
using testing::Recognition;
using testing::recognitions;
using testing::Sample;
using testing::TraceBuilder;
using testing::Turning;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A new engine per call, so no state carries over between traces. By default only shakes are
// allowed and the default parameters are used.
std::vector<Answer> run(const std::vector<Sample>& samples,
                        std::set<Gesture> allowed = {Gesture::shake},
                        GestureParameters parameters = {}) {
    GestureEngine engine;
    engine.parameters = parameters;
    engine.allowed = std::move(allowed);
    return play(engine, samples);
}

std::vector<Answer> run(const TraceBuilder& trace, std::set<Gesture> allowed = {Gesture::shake},
                        GestureParameters parameters = {}) {
    return run(trace.samples(), std::move(allowed), parameters);
}

// The largest progress over all answers, or 0 when there are none.
int highestProgress(const std::vector<Answer>& answers) {
    int highest = 0;
    for (const Answer& answer : answers) highest = std::max(highest, answer.progress);
    return highest;
}

// --- Shakes -----------------------------------------------------------------

struct RetreatCase {
    std::string name;
    int preset;
    double length;
    double tooShort; // retreat from the third extreme that is still jitter
    double enough;   // retreat that closes the third swing
};

// Makes gtest print the case name in messages instead of the struct's bytes.
void PrintTo(const RetreatCase& c, std::ostream* out) { *out << c.name; }

class ShakeRetreat : public ::testing::TestWithParam<RetreatCase> {};

// trace.size() taken before a step is the index that step's sample will get. So jitter is the
// short retreat and closing is the sample that crosses the threshold. The test checks that
// recognition happens exactly there, not a sample early or late.
TEST_P(ShakeRetreat, CompletesOnTheFirstSampleFarEnoughBackFromTheThirdExtreme) {
    const RetreatCase& c = GetParam();
    TraceBuilder trace;
    trace.swings(Along::x, 3, c.length, 0.08);
    const std::size_t jitter = trace.size();
    trace.step(-c.tooShort, 0, 0.004);
    const std::size_t closing = trace.size();
    trace.step(-(c.enough - c.tooShort), 0, 0.004).line(-20, 0, 0.016);

    // Presets are indexed 0 for least sensitive, 1 for default and 2 for most sensitive, as the
    // case names show.
    const auto answers = run(trace, {Gesture::shake}, GestureParameters::presets[c.preset]);

    EXPECT_EQ(recognitions(answers), (std::vector<Recognition>{{closing, Gesture::horizontal}}));
    EXPECT_EQ(answers[jitter].progress, 2) << "two swings closed, the third still open";
    EXPECT_EQ(answers[closing].progress, 0) << "the engine starts over after a gesture";
}

INSTANTIATE_TEST_SUITE_P(
    Presets, ShakeRetreat,
    ::testing::Values(RetreatCase{"Default", 1, 100, 7.0, 7.25}, // 0.08 x 90 = 7.2
                      RetreatCase{"LeastSensitive", 0, 140, 10.25, 10.5}, // 0.08 x 130 = 10.4
                      RetreatCase{"MostSensitive", 2, 70, 4.5, 5.0}),     // 0.08 x 60 = 4.8
    [](const auto& info) { return info.param.name; });

struct SwingCase {
    std::string name;
    int preset;
    Along axis;
    double length;
    double duration;
    std::optional<Gesture> expected;
};

void PrintTo(const SwingCase& c, std::ostream* out) { *out << c.name; }

class ShakeThresholds : public ::testing::TestWithParam<SwingCase> {};

// returning is the index of the first sample of the return line; recognition may not come before
// it.
TEST_P(ShakeThresholds, ThreeSwingsAndAReturnAreAShakeOnlyWhenLongAndFastEnough) {
    const SwingCase& c = GetParam();
    TraceBuilder trace;
    trace.swings(c.axis, 3, c.length, c.duration);
    const std::size_t returning = trace.size();
    if (c.axis == Along::x) {
        trace.line(-30, 0, 0.024);
    } else {
        trace.line(0, -30, 0.024);
    }

    const auto found = recognitions(run(trace, {Gesture::shake}, GestureParameters::presets[c.preset]));

    if (c.expected) {
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].gesture, *c.expected);
        EXPECT_GE(found[0].index, returning) << "completed by the return movement";
    } else {
        EXPECT_TRUE(found.empty());
    }
}

// Numbers the cases pin down: the default needs 90 points horizontally and 72 vertically, and 100
// points in 0.15 s is too slow. The least sensitive preset needs 130 points and 1.4 points per ms:
// 140 in 90 ms is about 1.56 and passes, while 140 in 120 ms is about 1.17 and fails. The most
// sensitive preset needs 60 horizontally, so its vertical limit is 48 and 45 falls short.
INSTANTIATE_TEST_SUITE_P(
    Swings, ShakeThresholds,
    ::testing::Values(
        SwingCase{"Horizontal100In80ms", 1, Along::x, 100, 0.08, Gesture::horizontal},
        SwingCase{"Vertical100In80ms", 1, Along::y, 100, 0.08, Gesture::vertical},
        // Vertical swings need 0.8 of the distance: 72 points.
        SwingCase{"Vertical75In60ms", 1, Along::y, 75, 0.06, Gesture::vertical},
        SwingCase{"Horizontal75In60ms", 1, Along::x, 75, 0.06, std::nullopt},
        SwingCase{"Horizontal100In150msIsTooSlow", 1, Along::x, 100, 0.15, std::nullopt},
        SwingCase{"LeastSensitiveNeeds130", 0, Along::x, 100, 0.06, std::nullopt},
        SwingCase{"LeastSensitive140In90ms", 0, Along::x, 140, 0.09, Gesture::horizontal},
        SwingCase{"LeastSensitiveNeeds1_4PerMs", 0, Along::x, 140, 0.12, std::nullopt},
        SwingCase{"MostSensitive65In70ms", 2, Along::x, 65, 0.07, Gesture::horizontal},
        SwingCase{"MostSensitiveVertical50In50ms", 2, Along::y, 50, 0.05, Gesture::vertical},
        SwingCase{"MostSensitiveVertical45IsTooShort", 2, Along::y, 45, 0.04, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// The third swing covers 100 points in 0.15 s, which the thresholds above rate too slow. afterSlow
// is the first sample of the reversing line, which closes that slow swing.
TEST(GestureEngine, ASlowSwingEmptiesTheSeriesAndTheCountStartsAgain) {
    TraceBuilder trace;
    trace.swings(Along::x, 2, 100, 0.08).line(100, 0, 0.15); // the third swing is slow
    const std::size_t afterSlow = trace.size();
    trace.line(-100, 0, 0.08).line(100, 0, 0.08).line(-100, 0, 0.08);
    const std::size_t returning = trace.size();
    trace.line(30, 0, 0.024);

    const auto answers = run(trace);

    EXPECT_EQ(answers[afterSlow - 1].progress, 2);
    EXPECT_EQ(answers[afterSlow].progress, 0) << "closing the slow swing empties the series";
    EXPECT_EQ(recognitions(answers), (std::vector<Recognition>{{returning, Gesture::horizontal}}))
        << "three new fast swings are needed";
}

struct DriftCase {
    std::string name;
    double drift; // across the axis, per swing of 100 points
    bool recognised;
};

void PrintTo(const DriftCase& c, std::ostream* out) { *out << c.name; }

class ShakeDrift : public ::testing::TestWithParam<DriftCase> {};

TEST_P(ShakeDrift, SwingsThatDriftTooFarAcrossTheAxisAreNoShake) {
    const DriftCase& c = GetParam();
    TraceBuilder trace;
    // The return line moves 30 points, so a drift of 0.3 times the per-swing drift keeps the same
    // slant.
    trace.swings(Along::x, 3, 100, 0.08, c.drift).line(-30, c.drift * 0.3, 0.024);

    EXPECT_EQ(recognitions(run(trace)).size(), c.recognised ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Drift, ShakeDrift,
    // The limit is 0.55 of the distance: 49.5 points.
    ::testing::Values(DriftCase{"Straight", 0, true}, DriftCase{"Slanted40", 40, true},
                      DriftCase{"Slanted50", 50, false}, DriftCase{"Diagonal", 100, false}),
    [](const auto& info) { return info.param.name; });

TEST(GestureEngine, DiagonalMovementClearsTheSeriesBuiltSoFar) {
    TraceBuilder trace;
    trace.swings(Along::x, 2, 100, 0.08);
    const std::size_t slanted = trace.size();
    // afterSlanted - 1 is the last sample of this line; the series must already be empty by then,
    // so the next line's reversal finds no earlier swings.
    trace.line(100, 60, 0.08); // drifts 60 points: more than 0.55 of its travel
    const std::size_t afterSlanted = trace.size();
    trace.line(-100, 0, 0.08); // would close a third swing

    const auto answers = run(trace);

    EXPECT_EQ(answers[slanted].progress, 2);
    EXPECT_EQ(answers[afterSlanted - 1].progress, 0);
    EXPECT_TRUE(recognitions(answers).empty());
}

class ShakeWindow : public ::testing::TestWithParam<std::pair<double, bool>> {};

// Long swings (240 points in 0.23 s) whose first one starts at exactly
// 0.1 s. Closed at 0.8 s the shake spans 0.8 - 0.1, which is a hair above
// 0.7 in binary; it still counts.
TEST_P(ShakeWindow, AllThreeSwingsStartWithinSevenTenthsOfASecondOfTheClosingSample) {
    const auto [closingTime, recognised] = GetParam();
    // The trace starts at time 0.1 with a 10 ms interval. With the closing sample at 0.81 the span
    // is 0.71, past the 0.7 limit.
    TraceBuilder trace(500, 400, 0.1, 0.01);
    trace.swings(Along::x, 3, 240, 0.23);
    // A raw sample 30 points back at the chosen time closes the third swing.
    trace.raw(trace.x() - 30, trace.y(), closingTime);

    const auto answers = run(trace);

    EXPECT_EQ(answers.back().gesture == Gesture::horizontal, recognised);
}

INSTANTIATE_TEST_SUITE_P(ClosingTimes, ShakeWindow,
                         ::testing::Values(std::pair{0.8, true}, std::pair{0.81, false}));

struct SameSampleCase {
    std::string name;
    std::set<Gesture> allowed;
    Gesture expected;
};

void PrintTo(const SameSampleCase& c, std::ostream* out) { *out << c.name; }

class ShakePrecedence : public ::testing::TestWithParam<SameSampleCase> {};

// Small swings that reverse along x and y at the same moments: the vertical
// direction is set first (straight up), then, once the horizontal anchor has
// slid to the top, the horizontal one (straight right); after that the
// pointer runs diagonally back and forth, so both axes reverse together.
TEST_P(ShakePrecedence, HorizontalWinsWhenBothAxesCompleteOnTheSameSample) {
    const SameSampleCase& c = GetParam();
    // Starts at time 10 with an 8 ms interval.
    TraceBuilder trace(0, 0, 10.0, 0.008);
    trace.line(0, 14, 0.016)
        .hold(0.248)
        .line(16, 0, 0.016)
        .line(-16, -14, 0.016)
        .line(16, 14, 0.016);
    const std::size_t closing = trace.size();
    trace.line(-16, -14, 0.016);
    // Small enough that 16-point horizontal and 14-point vertical swings both count, as the
    // VerticalOnly and HorizontalOnly cases show.
    const GestureParameters small{15.0, 0.01, 60.0};

    EXPECT_EQ(recognitions(run(trace, c.allowed, small)),
              (std::vector<Recognition>{{closing, c.expected}}));
}

// Whenever horizontal shakes are allowed they are reported; vertical wins only when horizontal is
// not allowed.
INSTANTIATE_TEST_SUITE_P(
    Allowed, ShakePrecedence,
    ::testing::Values(SameSampleCase{"Shake", {Gesture::shake}, Gesture::horizontal},
                      SameSampleCase{"BothAxes", {Gesture::horizontal, Gesture::vertical},
                                     Gesture::horizontal},
                      SameSampleCase{"HorizontalOnly", {Gesture::horizontal}, Gesture::horizontal},
                      SameSampleCase{"VerticalOnly", {Gesture::vertical}, Gesture::vertical}),
    [](const auto& info) { return info.param.name; });

// --- Circles ----------------------------------------------------------------

// Radius 50 (box 100 x 100), 8.8 points of arc per sample: 0.176 rad. The
// samples after index 35 lie past one full turn, index 72 is the first past
// two (12.672 rad, while 4 pi is 12.566).
class TwoCircles : public ::testing::TestWithParam<Turning> {};

// Progress stays 0 until the sweep passes one full turn, then 1 until recognition. Both directions
// are recognised at the same index.
TEST_P(TwoCircles, AreRecognisedWhenTheSweepReachesFourPi) {
    TraceBuilder trace;
    trace.circles(50, 2.2, 8.8, GetParam());

    const auto answers = run(trace, {Gesture::circle});

    EXPECT_EQ(recognitions(answers), (std::vector<Recognition>{{72, Gesture::circle}}));
    EXPECT_EQ(answers[35].progress, 0);
    for (std::size_t i = 36; i < 72; ++i) EXPECT_EQ(answers[i].progress, 1) << "sample " << i;
    EXPECT_EQ(answers[54].progress, 1) << "one and a half circles";
}

INSTANTIATE_TEST_SUITE_P(Directions, TwoCircles,
                         ::testing::Values(Turning::counterClockwise, Turning::clockwise));

class CirclePace : public ::testing::TestWithParam<std::pair<double, bool>> {};

// The same two circles drawn slower: the trace keeps 3.6 seconds.
TEST_P(CirclePace, TwoCirclesMustFitInThreePointSixSeconds) {
    // The trace starts at time 10, so only the pace, not the start time, decides.
    const auto [interval, recognised] = GetParam();
    TraceBuilder trace(500, 400, 10.0, interval);
    trace.circles(50, 2.2, 8.8);

    EXPECT_EQ(recognitions(run(trace, {Gesture::circle})).size(), recognised ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Intervals, CirclePace,
                         // 72 samples: 3.24 s and 3.96 s
                         ::testing::Values(std::pair{0.045, true}, std::pair{0.055, false}));

struct ShapeCase {
    std::string name;
    int preset;
    double rx;
    double ry;
    double angleStep;
    bool recognised;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class CircleShape : public ::testing::TestWithParam<ShapeCase> {};

// The box is 2 rx by 2 ry, so 100 by 31 gives 200 by 62, a ratio of about 3.2 that is refused,
// while 180 by 62 is about 2.9 and accepted. A refused shape must also keep progress at 0, so the
// shape check applies before turns are counted.
TEST_P(CircleShape, TheBoxMustBeWideAndTallEnoughAndNotTooLong) {
    const ShapeCase& c = GetParam();
    TraceBuilder trace;
    trace.ellipse(c.rx, c.ry, 2.4, c.angleStep);

    const auto answers = run(trace, {Gesture::circle}, GestureParameters::presets[c.preset]);

    const auto found = recognitions(answers);
    if (c.recognised) {
        EXPECT_EQ(found.size(), 1u);
    } else {
        EXPECT_TRUE(found.empty());
        EXPECT_EQ(highestProgress(answers), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CircleShape,
    ::testing::Values(ShapeCase{"Box200x50", 1, 100, 25, 0.25, false},
                      ShapeCase{"Box200x62RatioAboveThree", 1, 100, 31, 0.25, false},
                      ShapeCase{"Box180x62RatioBelowThree", 1, 90, 31, 0.25, true},
                      ShapeCase{"Box50x50BelowDefaultRadius", 1, 25, 25, 0.3, false},
                      ShapeCase{"Box50x50MostSensitive", 2, 25, 25, 0.3, true},
                      ShapeCase{"Box70x70Default", 1, 35, 35, 0.25, true},
                      ShapeCase{"Box70x70LeastSensitive", 0, 35, 35, 0.25, false}),
    [](const auto& info) { return info.param.name; });

// Works on a copy and shifts the time of every sample from index onwards, inserting a pause before
// that sample.
std::vector<Sample> delayedFrom(std::vector<Sample> samples, std::size_t index, double seconds) {
    for (std::size_t i = index; i < samples.size(); ++i) samples[i].time += seconds;
    return samples;
}

// Works on a copy and shifts x of every sample from index onwards, inserting a sideways jump.
std::vector<Sample> movedFrom(std::vector<Sample> samples, std::size_t index, double dx) {
    for (std::size_t i = index; i < samples.size(); ++i) samples[i].x += dx;
    return samples;
}

// The cases show a 1.0 s pause is tolerated, while a 1.2 s pause or a 700-point jump empties the
// trace. Progress is 1 just before the break and 0 at it.
TEST(GestureEngine, ACircleSurvivesAShortPauseButNotALongPauseOrAJump) {
    TraceBuilder trace;
    trace.circles(50, 2.2, 8.8);
    const std::size_t halfway = 54; // one and a half circles drawn

    const auto paused = run(delayedFrom(trace.samples(), halfway, 1.0), {Gesture::circle});
    EXPECT_EQ(recognitions(paused), (std::vector<Recognition>{{72, Gesture::circle}}));

    const auto longPause = run(delayedFrom(trace.samples(), halfway, 1.2), {Gesture::circle});
    EXPECT_EQ(longPause[halfway - 1].progress, 1);
    EXPECT_EQ(longPause[halfway].progress, 0) << "the pause emptied the trace";
    EXPECT_TRUE(recognitions(longPause).empty());

    const auto jumped = run(movedFrom(trace.samples(), halfway, 700), {Gesture::circle});
    EXPECT_EQ(jumped[halfway].progress, 0) << "the jump started a new trace";
    EXPECT_TRUE(recognitions(jumped).empty());
}

TEST(GestureEngine, TheCircleTraceHoldsTheLast512Points) {
    // Radius 400 with 7 points of arc per sample: 359 samples a turn, every
    // 2 ms, so two turns fit in 3.6 seconds but not in 512 points.
    TraceBuilder fine(500, 500, 10.0, 0.002);
    fine.circles(400, 2.6, 7);
    const auto answers = run(fine, {Gesture::circle});
    EXPECT_TRUE(recognitions(answers).empty());
    // Progress 1 shows that one turn fitted inside the last 512 points but two never did: two
    // turns take 718 samples in the fine trace and only 360 in the coarse one.
    EXPECT_EQ(highestProgress(answers), 1);

    TraceBuilder coarse(500, 500, 10.0, 0.002);
    coarse.circles(400, 2.6, 14); // 180 samples a turn: two turns in 360 points
    EXPECT_EQ(recognitions(run(coarse, {Gesture::circle})).size(), 1u);
}

class FourPi : public ::testing::TestWithParam<std::pair<double, bool>> {};

// Sixteen eighths of a turn around (500, 400), then a last point `short`
// radians before the end of the second turn.
TEST_P(FourPi, TheSweepMayFallANanoradianShortOfTwoTurns) {
    // The first point is at angle 0, the loop adds fifteen more at eighths of a turn, and the last
    // sits shortfall radians before angle 0. The total sweep is therefore 4π minus the shortfall,
    // with a 200 by 200 box and 0.8 s of trace, so only the sweep decides. The tolerance lies
    // between 5e-10 and 2e-9 rad.
    const auto [shortfall, recognised] = GetParam();
    TraceBuilder trace(600, 400, 10.0, 0.05);
    for (int k = 1; k < 16; ++k) {
        const double angle = k * std::numbers::pi / 4;
        trace.raw(500 + 100 * std::cos(angle), 400 + 100 * std::sin(angle), 10.0 + k * 0.05);
    }
    trace.raw(500 + 100 * std::cos(-shortfall), 400 + 100 * std::sin(-shortfall), 10.8);

    const auto answers = run(trace, {Gesture::circle});

    EXPECT_EQ(answers.back().gesture == Gesture::circle, recognised);
    if (!recognised) {
        EXPECT_EQ(answers.back().progress, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shortfalls, FourPi,
                         ::testing::Values(std::pair{5e-10, true}, std::pair{2e-9, false}));

// --- Allowed gestures -------------------------------------------------------

enum class Drawn { horizontalShake, verticalShake, twoCircles };

// The three standard traces that each allowed set is tried against.
TraceBuilder drawn(Drawn what) {
    TraceBuilder trace;
    switch (what) {
    case Drawn::horizontalShake:
        trace.swings(Along::x, 3, 100, 0.08).line(-30, 0, 0.024);
        break;
    case Drawn::verticalShake:
        trace.swings(Along::y, 3, 100, 0.08).line(0, -30, 0.024);
        break;
    case Drawn::twoCircles:
        trace.circles(50, 2.2, 8.8);
        break;
    }
    return trace;
}

struct AllowedCase {
    std::string name;
    std::set<Gesture> allowed;
    Drawn drawn;
    std::optional<Gesture> expected;
};

void PrintTo(const AllowedCase& c, std::ostream* out) { *out << c.name; }

class AllowedGestures : public ::testing::TestWithParam<AllowedCase> {};

// With nothing allowed, the engine must not even report progress.
TEST_P(AllowedGestures, OnlyTheAllowedTrackersRun) {
    const AllowedCase& c = GetParam();
    const auto answers = run(drawn(c.drawn), c.allowed);
    const auto found = recognitions(answers);
    if (c.expected) {
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].gesture, *c.expected);
    } else {
        EXPECT_TRUE(found.empty());
    }
    if (c.allowed.empty()) {
        EXPECT_EQ(highestProgress(answers), 0);
    }
}

// Allowing shake covers both axes, while allowing one axis ignores the other; the circle tracker
// never reports shakes, and adding shake does not stop circles.
INSTANTIATE_TEST_SUITE_P(
    Sets, AllowedGestures,
    ::testing::Values(
        AllowedCase{"ShakeSeesHorizontal", {Gesture::shake}, Drawn::horizontalShake,
                    Gesture::horizontal},
        AllowedCase{"ShakeSeesVertical", {Gesture::shake}, Drawn::verticalShake,
                    Gesture::vertical},
        AllowedCase{"ShakeIgnoresCircles", {Gesture::shake}, Drawn::twoCircles, std::nullopt},
        AllowedCase{"HorizontalIgnoresVertical", {Gesture::horizontal}, Drawn::verticalShake,
                    std::nullopt},
        AllowedCase{"VerticalIgnoresHorizontal", {Gesture::vertical}, Drawn::horizontalShake,
                    std::nullopt},
        AllowedCase{"VerticalSeesVertical", {Gesture::vertical}, Drawn::verticalShake,
                    Gesture::vertical},
        AllowedCase{"CircleIgnoresHorizontal", {Gesture::circle}, Drawn::horizontalShake,
                    std::nullopt},
        AllowedCase{"CircleIgnoresVertical", {Gesture::circle}, Drawn::verticalShake,
                    std::nullopt},
        AllowedCase{"CircleSeesCircles", {Gesture::circle}, Drawn::twoCircles, Gesture::circle},
        AllowedCase{"ShakeAndCircleSeeCircles", {Gesture::shake, Gesture::circle},
                    Drawn::twoCircles, Gesture::circle},
        AllowedCase{"NothingIgnoresHorizontal", {}, Drawn::horizontalShake, std::nullopt},
        AllowedCase{"NothingIgnoresVertical", {}, Drawn::verticalShake, std::nullopt},
        AllowedCase{"NothingIgnoresCircles", {}, Drawn::twoCircles, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// --- Time and bad input -----------------------------------------------------

TEST(GestureEngine, IgnoresEverySampleForOneSecondAfterAGestureEvenAcrossAReset) {
    // Times on a 1/128 s grid are exact, so the cool-down boundary is too.
    const double tick = 1.0 / 128;
    // Starts at time 8.0 so every time is a whole number of ticks.
    TraceBuilder trace(500, 400, 8.0, tick);
    trace.swings(Along::x, 3, 100, 10 * tick).line(-30, 0, 3 * tick);
    GestureEngine engine;
    const auto first = recognitions(play(engine, trace.samples()));
    ASSERT_EQ(first.size(), 1u);
    // The time of the sample that produced the first gesture, from which the cool-down is
    // measured.
    const double recognisedAt = trace.samples()[first[0].index].time;
    // Shows that reset does not end the cool-down.
    engine.reset();

    // A whole shake inside the second after the gesture, then one that
    // starts exactly a second after it. Its first swing covers 95 points
    // from its first sample, so that sample must count.
    TraceBuilder after(trace.x(), trace.y(), trace.time(), tick);
    after.swings(Along::x, 3, 100, 10 * tick).line(-30, 0, 3 * tick);
    const std::size_t second = after.size();
    // Moves the clock one tick short and holds for one tick, so the next sample lands exactly one
    // second after the gesture; the ASSERT checks exact equality.
    after.clock(recognisedAt + 1.0 - tick).hold(tick);
    ASSERT_EQ(after.time(), recognisedAt + 1.0);
    after.swings(Along::x, 3, 95, 10 * tick).line(-30, 0, 3 * tick);
    const auto answers = play(engine, after.samples());

    // Only samples less than one second after the gesture must give an empty Answer; later samples
    // are free to report.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (after.samples()[i].time - recognisedAt < 1.0) {
            EXPECT_EQ(answers[i], Answer{}) << "sample " << i;
        }
    }
    const auto found = recognitions(answers);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].gesture, Gesture::horizontal);
    // The gesture comes after second, so it belongs to the shake that starts exactly one second
    // after the first.
    EXPECT_GT(found[0].index, second);
}

struct BadSample {
    std::string name;
    double x;
    double y;
    double dt; // after the previous sample
};

void PrintTo(const BadSample& c, std::ostream* out) { *out << c.name; }

class BadSamples : public ::testing::TestWithParam<BadSample> {};

TEST_P(BadSamples, ResetTheTrackersAndYieldNothing) {
    const BadSample& c = GetParam();
    TraceBuilder trace;
    // Two swings and then a 60-point line leave the third swing open with progress 2; bad is the
    // index of the raw sample.
    trace.swings(Along::x, 2, 100, 0.08).line(60, 0, 0.048);
    const std::size_t bad = trace.size();
    trace.raw(c.x, c.y, trace.time() + c.dt);
    trace.pause(0.008).line(40, 0, 0.032).line(-30, 0, 0.024); // would finish the old shake
    // After a pause longer than an anchor lives, a new shake.
    const std::size_t fresh = trace.size();
    trace.pause(0.3).swings(Along::x, 3, 100, 0.08).line(-30, 0, 0.024);

    const auto answers = run(trace);

    // Progress is 2 just before the bad sample, and the bad sample itself gives no gesture and no
    // progress.
    EXPECT_EQ(answers[bad - 1].progress, 2);
    EXPECT_EQ(answers[bad], Answer{});
    const auto found = recognitions(answers);
    ASSERT_EQ(found.size(), 1u) << "only the shake drawn after the bad sample";
    EXPECT_GE(found[0].index, fresh);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, BadSamples,
    ::testing::Values(BadSample{"NaNx", nan, 400, 0.008}, BadSample{"NaNy", 600, nan, 0.008},
                      BadSample{"InfiniteX", infinity, 400, 0.008},
                      BadSample{"MinusInfiniteY", 600, -infinity, 0.008},
                      BadSample{"NaNTime", 600, 400, nan},
                      BadSample{"InfiniteTime", 600, 400, infinity}),
    [](const auto& info) { return info.param.name; });

TEST(GestureEngine, AClockThatRunsBackwardsStartsANewTraceWithThatSample) {
    TraceBuilder trace;
    // Two swings with no reversal after them close only the first, so progress is 1 when the clock
    // jumps.
    trace.swings(Along::x, 2, 100, 0.08);
    // The next swings run on a clock five seconds earlier. Their first sample
    // (x = 510) anchors the first swing: from the one after it the swing
    // would cover only 80 points.
    trace.clock(trace.time() - 5.0);
    const std::size_t backwards = trace.size();
    trace.swings(Along::x, 3, 100, 0.08);
    // returning is the first sample of the closing line, where the shake on the new clock must
    // complete.
    const std::size_t returning = trace.size();
    trace.line(-30, 0, 0.024);

    const auto answers = run(trace);

    EXPECT_EQ(answers[backwards - 1].progress, 1);
    EXPECT_EQ(answers[backwards].progress, 0);
    EXPECT_EQ(recognitions(answers), (std::vector<Recognition>{{returning, Gesture::horizontal}}));
}

TEST(GestureEngine, AClockThatRunsBackPastAGestureHoldsTheCoolDownForOneSecondOnly) {
    // The first shake is recognised near time 5000.
    TraceBuilder trace(500, 400, 5000.0);
    trace.swings(Along::x, 3, 100, 0.08).line(-30, 0, 0.024);
    // The event clock restarts near zero; a shake 1.5 s into it still counts.
    trace.clock(2.0).hold(0.2);
    const std::size_t restarted = trace.size();
    // The second shake starts 1.5 s after the clock restarted at 2.0, far earlier than the first
    // gesture's time, and must still be recognised.
    trace.clock(3.5).swings(Along::x, 3, 100, 0.08).line(-30, 0, 0.024);

    const auto found = recognitions(run(trace));

    ASSERT_EQ(found.size(), 2u);
    EXPECT_GE(found[1].index, restarted);
}

} // namespace
} // namespace kavo
