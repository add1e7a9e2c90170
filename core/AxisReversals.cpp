#include "core/AxisReversals.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kavo {

namespace {

// All swings of one shake must start within this window of the sample that
// completes it. The nanosecond of slack keeps a swing that ends exactly on
// the boundary inside, whatever the rounding of the event times.
constexpr double swingWindow = 0.7 + 1e-9;
// A first swing must cover its distance this soon after its anchor, or the
// anchor slides along with the pointer.
constexpr double anchorLife = 0.25;
// Share of the travel (and least number of points) the pointer may drift
// across the axis before the movement no longer counts as a swing.
constexpr double slant = 0.55;
constexpr double driftFloor = 18.0;
// Movements back smaller than this share of the distance (or 4 points) are
// hand jitter, not a reversal.
constexpr double jitterShare = 0.08;
constexpr double jitterFloor = 4.0;
constexpr std::size_t turnsForShake = 3;

} // namespace

bool AxisReversals::feed(double position, double perpendicular, double time, double distance,
                         double speed) {
    const double p = position;
    const double q = perpendicular;
    const double t = time;

    std::erase_if(turns_, [t](double u) { return t - u > swingWindow; });

    if (!start_) {
        start_ = p;
        startPerpendicular_ = q;
        startTime_ = t;
        extreme_ = p;
        extremeTime_ = t;
        return false;
    }

    if (direction_ == 0) {
        const double travel = std::abs(p - *start_);
        if (travel < distance) {
            if (t - startTime_ > anchorLife) {
                start_ = p;
                startPerpendicular_ = q;
                startTime_ = t;
            }
            return false;
        }
        if (std::abs(q - startPerpendicular_) >= slant * travel) {
            clear();
            return false;
        }
        direction_ = p > *start_ ? 1 : -1;
        extreme_ = p;
        extremePerpendicular_ = q;
        extremeTime_ = t;
        return false;
    }

    const double drift = std::abs(q - startPerpendicular_);
    if (drift >= std::max(slant * distance, driftFloor) ||
        drift >= std::max(slant * std::abs(p - *start_), driftFloor)) {
        clear();
        return false;
    }

    if ((p - extreme_) * direction_ >= 0) {
        extreme_ = p;
        extremePerpendicular_ = q;
        extremeTime_ = t;
        return false;
    }

    const double retreat = (extreme_ - p) * direction_;
    if (retreat < std::max(jitterShare * distance, jitterFloor)) return false;

    // A reversal: judge the swing that just ended.
    const double amplitude = std::abs(extreme_ - *start_);
    const double milliseconds = (extremeTime_ - startTime_) * 1000.0;
    const double swingSpeed = amplitude / std::max(milliseconds, 1.0);
    if (amplitude >= distance && swingSpeed >= speed && t - startTime_ <= swingWindow) {
        turns_.push_back(startTime_);
    } else {
        turns_.clear(); // a slow or short swing breaks the series
    }

    // The next swing begins at the old extreme.
    direction_ = -direction_;
    start_ = extreme_;
    startPerpendicular_ = extremePerpendicular_;
    startTime_ = extremeTime_;
    extreme_ = p;
    extremePerpendicular_ = q;
    extremeTime_ = t;

    return turns_.size() >= turnsForShake;
}

void AxisReversals::clear() {
    direction_ = 0;
    start_.reset();
    startPerpendicular_ = 0;
    startTime_ = 0;
    extreme_ = 0;
    extremePerpendicular_ = 0;
    extremeTime_ = 0;
    turns_.clear(); // keeps the capacity: a shake needs no allocation per sample
}

} // namespace kavo
