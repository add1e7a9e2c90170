#pragma once

#include "service/CostChart.h"

#include <vector>

namespace kavo {

// The cost chart as drawn: fourteen days, oldest first, and the top of the
// scale. Empty (nothing to draw, the chart shows its invitation instead)
// while no day of the fourteen cost anything.
struct CostSeries {
    std::vector<CostChart::Day> days;
    // The scale's top: the dearest day, rounded up to a calm number.
    double top = 0;
    bool empty = true;

    static CostSeries from(std::vector<CostChart::Day> days);
};

} // namespace kavo
