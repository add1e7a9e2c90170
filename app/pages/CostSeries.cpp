#include "app/pages/CostSeries.h"

#include <cmath>

namespace kavo {

namespace {

// 1, 2 or 5 times a power of ten, at least `value`.
double calmCeiling(double value) {
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= value * (1 - 1e-12)) return step * power;
    return 10 * power;
}

} // namespace

CostSeries CostSeries::from(std::vector<CostChart::Day> days) {
    CostSeries series;
    double dearest = 0;
    for (const CostChart::Day& day : days)
        // A damaged file's negative or absurd amount draws no bar.
        if (std::isfinite(day.amount) && day.amount > dearest) dearest = day.amount;
    series.days = std::move(days);
    series.empty = dearest <= 0;
    series.top = series.empty ? 0 : calmCeiling(dearest);
    return series;
}

} // namespace kavo
