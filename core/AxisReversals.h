#pragma once

#include <optional>
#include <vector>

namespace kavo {

// Follows the pointer along one axis and counts fast reversals: a shake is
// three qualifying swings, the third closed by the start of the return
// movement. The position is the coordinate along the tracked axis, the
// perpendicular the other one.
class AxisReversals {
public:
    // True when this sample completes a shake along the axis. `distance` is
    // the least travel of a swing in points, `speed` its least average speed
    // in points per millisecond.
    bool feed(double position, double perpendicular, double time, double distance,
              double speed);
    // Back to the empty tracker.
    void clear();

    // Number of recent swings that qualified.
    int turnCount() const { return static_cast<int>(turns_.size()); }

private:
    int direction_ = 0; // 0 until the first swing is established, then +1 or -1
    std::optional<double> start_;   // where the current swing began; none: not anchored
    double startPerpendicular_ = 0;
    double startTime_ = 0;
    double extreme_ = 0;            // furthest position so far in the current direction
    double extremePerpendicular_ = 0;
    double extremeTime_ = 0;
    std::vector<double> turns_;     // start times of the recent qualifying swings
};

} // namespace kavo
