#pragma once

#include "core/Gesture.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <vector>

namespace kavo::testing {

struct Sample {
    double x = 0;
    double y = 0;
    double time = 0;
};

enum class Along { x, y };
enum class Turning { counterClockwise, clockwise };

// Builds pointer traces the way a hand draws them: a pen with a position and
// a clock moves in straight lines, swings, circles and pauses, leaving one
// sample every `interval` seconds. The first sample is the starting point.
class TraceBuilder {
public:
    explicit TraceBuilder(double x = 500.0, double y = 400.0, double time = 10.0,
                          double interval = 0.008);

    // Straight to (x + dx, y + dy) in `duration` seconds, sampled along the
    // way (at least one sample, the last one at the end point).
    TraceBuilder& line(double dx, double dy, double duration);
    // `count` straight swings of `length` points along the axis, alternately
    // forwards and back (the first forwards), `duration` seconds each; every
    // swing also moves `drift` points across the axis.
    TraceBuilder& swings(Along axis, int count, double length, double duration,
                         double drift = 0.0);
    // Circles of `radius` around the point `radius` to the left of the pen,
    // starting at the pen, one sample per `spacing` points of arc.
    TraceBuilder& circles(double radius, double turns, double spacing,
                          Turning turning = Turning::counterClockwise);
    // An ellipse with half-axes rx and ry around the point rx to the left of
    // the pen, one sample per `angleStep` radians.
    TraceBuilder& ellipse(double rx, double ry, double turns, double angleStep,
                          Turning turning = Turning::counterClockwise);
    // The pen rests: samples at the same place for `duration` seconds.
    TraceBuilder& hold(double duration);
    // No samples for `seconds` (the pointer did not move).
    TraceBuilder& pause(double seconds);
    // One sample moved by (dx, dy), `dt` seconds after the last one.
    TraceBuilder& step(double dx, double dy, double dt);
    // One sample exactly as given; the pen stays where it is. For NaNs and
    // clocks that run backwards.
    TraceBuilder& raw(double x, double y, double time);
    // Sets the pen's clock (earlier than now: the clock ran backwards).
    TraceBuilder& clock(double time);
    TraceBuilder& interval(double seconds);

    double x() const { return x_; }
    double y() const { return y_; }
    double time() const { return time_; }
    // Number of samples so far: the index the next sample will get.
    std::size_t size() const { return samples_.size(); }
    const std::vector<Sample>& samples() const { return samples_; }

private:
    void emit(double x, double y, double time);

    double x_;
    double y_;
    double time_;
    double interval_;
    std::vector<Sample> samples_;
};

// What the engine answered to one sample.
struct Answer {
    std::optional<Gesture> gesture;
    int progress = 0;

    friend bool operator==(const Answer&, const Answer&) = default;
};

// Feeds every sample and records the answers.
template <class Engine>
std::vector<Answer> play(Engine& engine, const std::vector<Sample>& samples) {
    std::vector<Answer> answers;
    answers.reserve(samples.size());
    for (const Sample& sample : samples) {
        std::optional<Gesture> gesture = engine.feed(sample.x, sample.y, sample.time);
        answers.push_back(Answer{gesture, engine.progress()});
    }
    return answers;
}

// A recognised gesture and the index of the sample that completed it.
struct Recognition {
    std::size_t index = 0;
    Gesture gesture = Gesture::shake;

    friend bool operator==(const Recognition&, const Recognition&) = default;
};

// Readable failure messages.
void PrintTo(const Answer& answer, std::ostream* out);
void PrintTo(const Recognition& recognition, std::ostream* out);

// Every gesture in the answers, in order.
std::vector<Recognition> recognitions(const std::vector<Answer>& answers);

} // namespace kavo::testing
