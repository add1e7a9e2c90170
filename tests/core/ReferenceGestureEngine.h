#pragma once

#include "core/Gesture.h"
#include "core/GestureParameters.h"

#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace kavo::testing {

// The recognition rules written out step by step, with no caching: three
// full passes over the circle trace per accepted sample. Tests compare the
// real engine against it sample for sample.
class ReferenceGestureEngine {
public:
    GestureParameters parameters;
    std::set<Gesture> allowed{Gesture::shake};

    std::optional<Gesture> feed(double x, double y, double time);
    void reset();
    int progress() const { return progress_; }

    // Points the circle trace holds.
    std::size_t circlePoints() const { return circle_.points.size(); }

private:
    struct Axis {
        int direction = 0;
        std::optional<double> start;
        double startPerpendicular = 0;
        double startTime = 0;
        double extreme = 0;
        double extremePerpendicular = 0;
        double extremeTime = 0;
        std::vector<double> turns;

        bool feed(double p, double q, double t, double d, double s);
    };
    struct Point {
        double x, y, time;
    };
    struct Circle {
        std::vector<Point> points;
        int progress = 0;

        bool feed(double x, double y, double t, double r);
    };

    int progress_ = 0;
    Axis horizontal_;
    Axis vertical_;
    Circle circle_;
    double lastTrigger_ = -std::numeric_limits<double>::infinity();
    std::optional<double> lastTime_;
};

} // namespace kavo::testing
