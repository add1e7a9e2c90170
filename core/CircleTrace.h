#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavo {

// Follows the recent pointer path and reports two full turns drawn in the
// same direction around the centre of the path's bounding box.
//
// Holds at most `capacity` points of the last 3.6 seconds. Each accepted
// sample needs the distance and angle of every held point from the box
// centre; they are kept between samples and recomputed only when the centre
// moves, and the box comes from running minima and maxima. Sums still run
// over all points, oldest first, so every result is exactly what a fresh pass
// over the points would give.
class CircleTrace {
public:
    static constexpr std::size_t capacity = 512;

    CircleTrace();

    // True when the path now sweeps two full turns. `radius` is the least
    // width and height of the path's box, in points.
    bool feed(double x, double y, double time, double radius);
    // Back to the empty trace.
    void clear();

    // Full turns completed so far, 0 to 2.
    int progress() const { return progress_; }
    // Number of points held.
    std::size_t size() const { return static_cast<std::size_t>(next_ - first_); }

private:
    using Sequence = std::uint64_t;

    // The held points that can still become the least (or greatest) of one
    // coordinate, oldest first; the oldest of them is the current extreme.
    struct Extremes {
        std::array<std::uint16_t, capacity> slots{};
        std::uint32_t head = 0;
        std::uint32_t tail = 0;

        template <class Beats>
        void push(std::uint16_t slot, const std::vector<double>& values, Beats beats);
        void dropOldest(std::uint16_t slot);
        std::uint16_t front() const { return slots[head % capacity]; }
        void clear() { head = tail = 0; }
    };

    static std::uint16_t slotOf(Sequence sequence) {
        return static_cast<std::uint16_t>(sequence % capacity);
    }
    void append(double x, double y, double time);
    void dropOldest();
    void useCentre(double cx, double cy);
    void refreshDistances();
    void refreshAngles();
    template <class Visit>
    void forEachSlot(Sequence from, Sequence to, Visit visit) const;

    // Points live in ring slots; a point's slot is its sequence number modulo
    // the capacity. Held points are the sequence numbers first_ ..< next_.
    std::vector<double> xs_;
    std::vector<double> ys_;
    std::vector<double> times_;
    // Distance and angle from the box centre, and the wrapped angle step from
    // the previous point, for the centre they were computed for: distances
    // are valid for sequence numbers below distancesUntil_, angles and steps
    // below anglesUntil_. Angles are only needed once the points lie on a
    // ring, so a path that is no circle never pays for them.
    std::vector<double> distances_;
    std::vector<double> angles_;
    std::vector<double> steps_;
    Sequence first_ = 0;
    Sequence next_ = 0;
    Extremes minX_;
    Extremes maxX_;
    Extremes minY_;
    Extremes maxY_;
    bool centreValid_ = false;
    std::uint64_t centreX_ = 0; // bit patterns: -0.0 and 0.0 give different angles
    std::uint64_t centreY_ = 0;
    double cx_ = 0;
    double cy_ = 0;
    Sequence distancesUntil_ = 0;
    Sequence anglesUntil_ = 0;
    int progress_ = 0;
};

} // namespace kavo
