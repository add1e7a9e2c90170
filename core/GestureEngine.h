#pragma once

#include "core/AxisReversals.h"
#include "core/CircleTrace.h"
#include "core/Gesture.h"
#include "core/GestureParameters.h"

#include <limits>
#include <optional>
#include <set>

namespace kavo {

// Turns timed pointer positions into gestures: a quick shake sideways
// (horizontal), up and down (vertical), and two full circles drawn the same
// way (circle). Positions are in points of the global desktop space, times in
// seconds of a monotonic clock (the pointer events' own timestamps). The
// gesture is reported on the sample that completes it.
class GestureEngine {
public:
    // Changing these keeps the trackers' state; call reset() afterwards.
    GestureParameters parameters;
    // Which trackers run; shake runs both axis trackers.
    std::set<Gesture> allowed{Gesture::shake};

    // Processes one sample; returns horizontal, vertical or circle when it
    // completes that gesture (never shake).
    std::optional<Gesture> feed(double x, double y, double time);
    // Empties the trackers; keeps parameters, allowed and the cool-down.
    void reset();

    // 0, 1 or 2: how far the most advanced running tracker has come.
    int progress() const { return progress_; }

private:
    int progress_ = 0;
    AxisReversals horizontal_;
    AxisReversals vertical_;
    CircleTrace circle_;
    double lastTrigger_ = -std::numeric_limits<double>::infinity();
    std::optional<double> lastTime_;
};

} // namespace kavo
