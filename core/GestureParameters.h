#pragma once

#include <array>

namespace kavo {

// The recognition thresholds.
struct GestureParameters {
    double minDistance = 90.0; // least travel of one shake swing, points
    double minSpeed = 1.0;     // least average speed of a swing, points per millisecond
    double minRadius = 60.0;   // least width and height of a circle's box, points

    friend bool operator==(const GestureParameters&, const GestureParameters&) = default;

    // Indexed by the sensitivity setting: 0 least sensitive, 1 default, 2 most.
    static const std::array<GestureParameters, 3> presets;
};

inline const std::array<GestureParameters, 3> GestureParameters::presets{{
    {130.0, 1.4, 80.0},
    {90.0, 1.0, 60.0},
    {60.0, 0.8, 45.0},
}};

} // namespace kavo
