/*
 * Draws test traces sample by sample: a pen keeps a position and a clock, each drawing call moves
 * them and appends samples, and the finished list is played into an engine. Answers are turned
 * into readable messages and into a list of recognised gestures with the index of the completing
 * sample.
 */
#include "tests/core/TraceBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavo::testing {

TraceBuilder::TraceBuilder(double x, double y, double time, double interval)
    : x_(x)
    , y_(y)
    , time_(time)
    , interval_(interval) {
    emit(x_, y_, time_);
}

void TraceBuilder::emit(double x, double y, double time) {
    samples_.push_back(Sample{x, y, time});
}

TraceBuilder& TraceBuilder::line(double dx, double dy, double duration) {
    // At least one step, even for a zero duration: 0.08 s at 8 ms gives 10 steps.
    const int steps = std::max(1, static_cast<int>(std::lround(duration / interval_)));
    const double x0 = x_;
    const double y0 = y_;
    const double t0 = time_;
    // Equal steps, so round numbers stay exact: 100 points in 10 steps are
    // 10 points each, and times on a binary grid stay on it.
    const double stepX = dx / steps;
    const double stepY = dy / steps;
    const double stepTime = duration / steps;
    for (int k = 1; k <= steps; ++k) {
        x_ = x0 + k * stepX;
        y_ = y0 + k * stepY;
        time_ = t0 + k * stepTime;
        emit(x_, y_, time_);
    }
    return *this;
}

TraceBuilder& TraceBuilder::swings(Along axis, int count, double length, double duration,
                                   double drift) {
    for (int i = 0; i < count; ++i) {
        // Even swings go forwards and odd ones back, while drift keeps one sign, so it adds up
        // across swings: 4 swings with drift 5 end 20 points across.
        const double along = i % 2 == 0 ? length : -length;
        if (axis == Along::x) {
            line(along, drift, duration);
        } else {
            line(drift, along, duration);
        }
    }
    return *this;
}

TraceBuilder& TraceBuilder::circles(double radius, double turns, double spacing,
                                    Turning turning) {
    // Arc length is radius times angle, so radius 100 with spacing 10 gives 0.1 rad per sample.
    return ellipse(radius, radius, turns, spacing / radius, turning);
}

TraceBuilder& TraceBuilder::ellipse(double rx, double ry, double turns, double angleStep,
                                    Turning turning) {
    const double cx = x_ - rx;
    const double cy = y_;
    const double sign = turning == Turning::counterClockwise ? 1.0 : -1.0;
    // Angle 0 is the pen itself; floor stops at or before the requested turn: 2 turns at 0.1 rad
    // give 125 samples.
    const auto steps = static_cast<int>(std::floor(turns * 2.0 * std::numbers::pi / angleStep));
    for (int k = 1; k <= steps; ++k) {
        const double angle = sign * k * angleStep;
        time_ += interval_;
        x_ = cx + rx * std::cos(angle);
        y_ = cy + ry * std::sin(angle);
        emit(x_, y_, time_);
    }
    return *this;
}

TraceBuilder& TraceBuilder::hold(double duration) {
    // No minimum here, so a very short hold adds no sample.
    const auto steps = static_cast<int>(std::lround(duration / interval_));
    for (int k = 0; k < steps; ++k) {
        time_ += interval_;
        emit(x_, y_, time_);
    }
    return *this;
}

TraceBuilder& TraceBuilder::pause(double seconds) {
    // A pause over 1.1 s makes the engine start over on the next sample.
    time_ += seconds;
    return *this;
}

TraceBuilder& TraceBuilder::step(double dx, double dy, double dt) {
    x_ += dx;
    y_ += dy;
    time_ += dt;
    emit(x_, y_, time_);
    return *this;
}

TraceBuilder& TraceBuilder::raw(double x, double y, double time) {
    // The pen keeps its position and clock, so later calls continue from before this sample.
    emit(x, y, time);
    return *this;
}

TraceBuilder& TraceBuilder::clock(double time) {
    time_ = time;
    return *this;
}

TraceBuilder& TraceBuilder::interval(double seconds) {
    interval_ = seconds;
    return *this;
}

namespace {

std::string_view name(std::optional<Gesture> gesture) {
    return gesture ? rawValues<Gesture>[static_cast<std::size_t>(*gesture)] : "nothing";
}

} // namespace

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << name(answer.gesture) << ", progress " << answer.progress;
}

void PrintTo(const Recognition& recognition, std::ostream* out) {
    *out << name(recognition.gesture) << " at sample " << recognition.index;
}

std::vector<Recognition> recognitions(const std::vector<Answer>& answers) {
    std::vector<Recognition> found;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // The index is the sample's position in the played trace.
        if (answers[i].gesture) found.push_back(Recognition{i, *answers[i].gesture});
    }
    return found;
}

} // namespace kavo::testing
