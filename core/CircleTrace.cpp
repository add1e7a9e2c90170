#include "core/CircleTrace.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <numbers>

namespace kavo {

namespace {

constexpr double traceLife = 3.6;      // seconds a point stays in the trace
constexpr double stepShare = 0.1;      // of the radius: closer samples are dropped
constexpr double stepFloor = 6.0;      // points, likewise
constexpr double jump = 600.0;         // a step this long starts a new trace
constexpr double stepMargin = 1e-9;    // relative; see the step test in feed()
constexpr std::size_t leastPoints = 12;
constexpr double greatestAspect = 3.0; // longer side over shorter side of the box
constexpr double ringTolerance = 0.7;  // share of the mean radius a point may be off
constexpr double backAndForth = 0.8;   // least net sweep over total sweep
constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;
// Two full turns; the nanoradian of slack absorbs the rounding of the sum.
constexpr double twoTurns = 4.0 * std::numbers::pi - 1e-9;
constexpr int mostTurns = 2;

double wrapped(double delta) {
    if (delta > pi) delta -= twoPi;
    if (delta < -pi) delta += twoPi;
    return delta;
}

} // namespace

template <class Beats>
void CircleTrace::Extremes::push(std::uint16_t slot, const std::vector<double>& values,
                                 Beats beats) {
    // A newer point equal to an older one never displaces it: among equal
    // extremes the oldest counts, as in a pass from the oldest point.
    while (head != tail && beats(values[slot], values[slots[(tail - 1) % capacity]])) --tail;
    slots[tail % capacity] = slot;
    ++tail;
}

void CircleTrace::Extremes::dropOldest(std::uint16_t slot) {
    if (head != tail && front() == slot) ++head;
}

CircleTrace::CircleTrace()
    : xs_(capacity)
    , ys_(capacity)
    , times_(capacity)
    , distances_(capacity)
    , angles_(capacity)
    , steps_(capacity) {}

void CircleTrace::clear() {
    first_ = next_;
    minX_.clear();
    maxX_.clear();
    minY_.clear();
    maxY_.clear();
    centreValid_ = false;
    progress_ = 0;
}

void CircleTrace::append(double x, double y, double time) {
    const std::uint16_t slot = slotOf(next_);
    xs_[slot] = x;
    ys_[slot] = y;
    times_[slot] = time;
    ++next_;
    minX_.push(slot, xs_, std::less<double>{});
    maxX_.push(slot, xs_, std::greater<double>{});
    minY_.push(slot, ys_, std::less<double>{});
    maxY_.push(slot, ys_, std::greater<double>{});
}

void CircleTrace::dropOldest() {
    const std::uint16_t slot = slotOf(first_);
    minX_.dropOldest(slot);
    maxX_.dropOldest(slot);
    minY_.dropOldest(slot);
    maxY_.dropOldest(slot);
    ++first_;
}

template <class Visit>
void CircleTrace::forEachSlot(Sequence from, Sequence to, Visit visit) const {
    if (from >= to) return;
    const std::size_t begin = slotOf(from);
    const std::size_t count = static_cast<std::size_t>(to - from);
    const std::size_t firstPart = std::min(count, capacity - begin);
    for (std::size_t slot = begin; slot < begin + firstPart; ++slot) visit(slot);
    for (std::size_t slot = 0; slot < count - firstPart; ++slot) visit(slot);
}

void CircleTrace::useCentre(double cx, double cy) {
    const auto centreX = std::bit_cast<std::uint64_t>(cx);
    const auto centreY = std::bit_cast<std::uint64_t>(cy);
    if (centreValid_ && centreX == centreX_ && centreY == centreY_) return;
    centreValid_ = true;
    centreX_ = centreX;
    centreY_ = centreY;
    cx_ = cx;
    cy_ = cy;
    distancesUntil_ = first_;
    anglesUntil_ = first_;
}

void CircleTrace::refreshDistances() {
    for (Sequence sequence = std::max(distancesUntil_, first_); sequence < next_; ++sequence) {
        const std::uint16_t slot = slotOf(sequence);
        distances_[slot] = std::hypot(xs_[slot] - cx_, ys_[slot] - cy_);
    }
    distancesUntil_ = next_;
}

void CircleTrace::refreshAngles() {
    for (Sequence sequence = std::max(anglesUntil_, first_); sequence < next_; ++sequence) {
        const std::uint16_t slot = slotOf(sequence);
        angles_[slot] = std::atan2(ys_[slot] - cy_, xs_[slot] - cx_);
        // The oldest point's step is never summed.
        steps_[slot] =
            sequence == first_ ? 0.0 : wrapped(angles_[slot] - angles_[slotOf(sequence - 1)]);
    }
    anglesUntil_ = next_;
}

bool CircleTrace::feed(double x, double y, double time, double radius) {
    // Times never run backwards within a trace (the engine starts a new one
    // when they do), so the expired points are the oldest ones.
    while (first_ != next_ && time - times_[slotOf(first_)] > traceLife) dropOldest();

    if (first_ != next_) {
        const std::uint16_t last = slotOf(next_ - 1);
        const double dx = x - xs_[last];
        const double dy = y - ys_[last];
        const double least = std::max(stepShare * radius, stepFloor);
        // Most samples lie far from both limits, and the squared length
        // settles those without hypot; its rounding error is many orders of
        // magnitude below the margin, so every decision is the one hypot
        // would give. Near a limit, or on overflow, hypot decides.
        const double squared = dx * dx + dy * dy;
        if (squared < least * least * (1.0 - stepMargin)) return false;
        if (!(squared > least * least * (1.0 + stepMargin) &&
              squared < jump * jump * (1.0 - stepMargin))) {
            const double step = std::hypot(dx, dy);
            if (step < least) return false;
            if (step >= jump) {
                clear();
                append(x, y, time);
                return false;
            }
        }
    }

    if (size() == capacity) dropOldest();
    append(x, y, time);

    const std::size_t n = size();
    if (n < leastPoints) {
        progress_ = 0;
        return false;
    }

    const double minX = xs_[minX_.front()];
    const double maxX = xs_[maxX_.front()];
    const double minY = ys_[minY_.front()];
    const double maxY = ys_[maxY_.front()];
    const double w = maxX - minX;
    const double h = maxY - minY;
    if (std::min(w, h) < radius || std::max(w, h) > greatestAspect * std::min(w, h)) {
        progress_ = 0;
        return false;
    }

    const double cx = (minX + maxX) / 2.0;
    const double cy = (minY + maxY) / 2.0;
    useCentre(cx, cy);
    refreshDistances();

    double sum = 0.0;
    forEachSlot(first_, next_, [&](std::size_t slot) { sum += distances_[slot]; });
    const double meanRadius = sum / static_cast<double>(n);

    std::size_t outliers = 0;
    const double tolerance = ringTolerance * meanRadius;
    forEachSlot(first_, next_, [&](std::size_t slot) {
        outliers += std::abs(distances_[slot] - meanRadius) > tolerance ? 1 : 0;
    });
    if (5 * outliers > n) {
        progress_ = 0;
        return false;
    }

    refreshAngles();
    double sweep = 0.0;
    double travel = 0.0;
    forEachSlot(first_ + 1, next_, [&](std::size_t slot) {
        sweep += steps_[slot];
        travel += std::abs(steps_[slot]);
    });
    if (std::abs(sweep) < backAndForth * travel) {
        progress_ = 0;
        return false;
    }

    progress_ = static_cast<int>(
        std::min(std::trunc(std::abs(sweep) / twoPi), static_cast<double>(mostTurns)));
    return std::abs(sweep) >= twoTurns;
}

} // namespace kavo
