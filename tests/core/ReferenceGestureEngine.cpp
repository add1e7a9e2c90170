/*
 * Recognises shakes and circles from pointer samples by feeding each sample to two Axis trackers,
 * one for x and one for y with the coordinates swapped, and to a Circle tracker. feed first
 * screens out bad samples, clock jumps and the cool-down, then reports the first tracker that
 * completes, horizontal before vertical before circle. Progress is the larger of the axes'
 * accepted swings and the circle's whole turns, each capped at 2. A recognised gesture resets
 * every tracker and starts a one-second cool-down.
 */
#include "tests/core/ReferenceGestureEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavo::testing {

// A sample more than 1.1 s after the last one, or earlier than it, clears the trackers and is then
// fed as the first of a new trace; within 1 s of a trigger nothing is fed and progress reads 0.
std::optional<Gesture> ReferenceGestureEngine::feed(double x, double y, double time) {
    // 1. Bad samples start over.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(time)) {
        // lastTrigger_ is left alone, so a running cool-down still holds.
        reset();
        return std::nullopt;
    }
    // 2. A clock that ran backwards, or a pause.
    if (lastTime_ && (time < *lastTime_ || time - *lastTime_ > 1.1)) reset();
    // A clock that ran back past the last gesture keeps a cool-down of 1 s at most.
    if (time < lastTrigger_) lastTrigger_ = time;
    // 3.
    lastTime_ = time;
    // 4. Cool-down.
    if (time - lastTrigger_ < 1.0) {
        progress_ = 0;
        return std::nullopt;
    }
    // 5.
    std::optional<Gesture> result;
    // 6.
    if (allowed.contains(Gesture::horizontal) || allowed.contains(Gesture::shake)) {
        if (horizontal_.feed(x, y, time, parameters.minDistance, parameters.minSpeed)) {
            result = Gesture::horizontal;
        }
    }
    // 7.
    if (allowed.contains(Gesture::vertical) || allowed.contains(Gesture::shake)) {
        // y is passed as the along-axis coordinate and x as the drift, with 80 % of minDistance:
        // 80 points when minDistance is 100.
        const bool done =
            vertical_.feed(y, x, time, parameters.minDistance * 0.8, parameters.minSpeed);
        // !result keeps horizontal first, but the y tracker is still fed so its state keeps up.
        if (done && !result) result = Gesture::vertical;
    }
    // 8.
    if (allowed.contains(Gesture::circle)) {
        const bool done = circle_.feed(x, y, time, parameters.minRadius);
        if (done && !result) result = Gesture::circle;
    }
    // 9.
    int h = 0;
    if (allowed.contains(Gesture::horizontal) || allowed.contains(Gesture::shake)) {
        h = std::min(static_cast<int>(horizontal_.turns.size()), 2);
    }
    int v = 0;
    if (allowed.contains(Gesture::vertical) || allowed.contains(Gesture::shake)) {
        v = std::min(static_cast<int>(vertical_.turns.size()), 2);
    }
    progress_ = std::max(h, v);
    if (allowed.contains(Gesture::circle)) progress_ = std::max(progress_, circle_.progress);
    // 10.
    if (!result) return std::nullopt;
    // reset() zeroes progress, so the triggering sample reports 0, and clears lastTime_, so no gap
    // check applies to the next sample.
    lastTrigger_ = time;
    reset();
    return result;
}

void ReferenceGestureEngine::reset() {
    horizontal_ = Axis{};
    vertical_ = Axis{};
    circle_ = Circle{};
    progress_ = 0;
    lastTime_.reset();
}

// Splits one axis into alternating swings: p is along the axis, q across it, d the minimum length,
// s the minimum speed per millisecond. A swing runs from start to its extreme; once the pointer
// comes back far enough it is judged and the next starts there. turns holds start times of
// consecutive good swings, and three make a gesture.
bool ReferenceGestureEngine::Axis::feed(double p, double q, double t, double d, double s) {
    const double window = 0.7 + 1e-9;
    // 1.
    std::vector<double> kept;
    for (double u : turns) {
        if (!(t - u > window)) kept.push_back(u);
    }
    turns = kept;
    // 2.
    if (!start) {
        start = p;
        startPerpendicular = q;
        startTime = t;
        extreme = p;
        extremeTime = t;
        return false;
    }
    // 3.
    if (direction == 0) {
        const double travel = std::abs(p - *start);
        if (travel < d) {
            // Before a direction exists, the anchor moves to the pointer once 0.25 s pass without
            // reaching d, so slow creep never counts.
            if (t - startTime > 0.25) {
                start = p;
                startPerpendicular = q;
                startTime = t;
            }
            return false;
        }
        // A first move that is too diagonal wipes the axis, turns included: with travel 120, a
        // drift of 66 ends it.
        if (std::abs(q - startPerpendicular) >= 0.55 * travel) {
            *this = Axis{};
            return false;
        }
        direction = p > *start ? 1 : -1;
        extreme = p;
        extremePerpendicular = q;
        extremeTime = t;
        return false;
    }
    // 4.
    const double drift = std::abs(q - startPerpendicular);
    // The smaller of the two limits applies: with d 100 and 40 points travelled, drift must stay
    // under 22; at 100 travelled, under 55.
    if (drift >= std::max(0.55 * d, 18.0) || drift >= std::max(0.55 * std::abs(p - *start), 18.0)) {
        *this = Axis{};
        return false;
    }
    // 5.
    if ((p - extreme) * direction >= 0) {
        extreme = p;
        extremePerpendicular = q;
        extremeTime = t;
        return false;
    }
    // 6.
    const double retreat = (extreme - p) * direction;
    // Jitter is ignored: with d 100 the pointer must come back 8 points, never fewer than 4.
    if (retreat < std::max(0.08 * d, 4.0)) return false;
    // 7.
    const double amplitude = std::abs(extreme - *start);
    // Timed start to extreme in ms, floored at 1 to avoid dividing by zero: 120 points in 0.1 s
    // gives 1.2.
    const double duration = (extremeTime - startTime) * 1000.0;
    const double speed = amplitude / std::max(duration, 1.0);
    // A short, slow or stale swing clears every turn, so the three must follow each other.
    if (amplitude >= d && speed >= s && t - startTime <= window) {
        turns.push_back(startTime);
    } else {
        turns.clear();
    }
    // 8.
    direction = -direction;
    start = extreme;
    startPerpendicular = extremePerpendicular;
    startTime = extremeTime;
    extreme = p;
    extremePerpendicular = q;
    extremeTime = t;
    // 9.
    return turns.size() >= 3;
}

// Judges the last 3.6 s of spaced samples as a whole on each call: a roughly square box at least r
// on its short side, at most a fifth of points off the mean radius, and a sweep mostly one way.
bool ReferenceGestureEngine::Circle::feed(double x, double y, double t, double r) {
    constexpr double pi = std::numbers::pi;
    // 1.
    std::erase_if(points, [t](const Point& point) { return t - point.time > 3.6; });
    // 2.
    if (!points.empty()) {
        const double step = std::hypot(x - points.back().x, y - points.back().y);
        // With r 100, moves under 10 points are dropped and progress is unchanged.
        if (step < std::max(0.1 * r, 6.0)) return false;
        if (step >= 600.0) {
            points = {Point{x, y, t}};
            progress = 0;
            return false;
        }
    }
    // 3.
    points.push_back(Point{x, y, t});
    if (points.size() > 512) points.erase(points.begin(), points.end() - 512);
    // 4.
    const std::size_t n = points.size();
    if (n < 12) {
        progress = 0;
        return false;
    }
    // 5.
    double minX = points[0].x;
    double maxX = points[0].x;
    double minY = points[0].y;
    double maxY = points[0].y;
    for (const Point& point : points) {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    const double w = maxX - minX;
    const double h = maxY - minY;
    if (std::min(w, h) < r || std::max(w, h) > 3.0 * std::min(w, h)) {
        progress = 0;
        return false;
    }
    // 6.
    const double cx = (minX + maxX) / 2.0;
    const double cy = (minY + maxY) / 2.0;
    double sum = 0.0;
    for (const Point& point : points) sum += std::hypot(point.x - cx, point.y - cy);
    const double meanRadius = sum / static_cast<double>(n);
    // 7.
    std::size_t outliers = 0;
    for (const Point& point : points) {
        const double distance = std::hypot(point.x - cx, point.y - cy);
        if (std::abs(distance - meanRadius) > 0.7 * meanRadius) ++outliers;
    }
    // 8.
    double sweep = 0.0;
    double total = 0.0;
    double previous = std::atan2(points[0].y - cy, points[0].x - cx);
    for (std::size_t i = 1; i < n; ++i) {
        const double angle = std::atan2(points[i].y - cy, points[i].x - cx);
        double delta = angle - previous;
        // Wrapping makes crossing the atan2 seam at ±π a small step, not a turn back.
        if (delta > pi) delta -= 2.0 * pi;
        if (delta < -pi) delta += 2.0 * pi;
        sweep += delta;
        total += std::abs(delta);
        previous = angle;
    }
    // 9.
    if (5 * outliers > n || std::abs(sweep) < 0.8 * total) {
        progress = 0;
        return false;
    }
    // 10.
    progress = static_cast<int>(std::min(std::trunc(std::abs(sweep) / (2.0 * pi)), 2.0));
    return std::abs(sweep) >= 4.0 * pi - 1e-9;
}

} // namespace kavo::testing
