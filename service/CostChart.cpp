#include "service/CostChart.h"

#include "service/LocalCalendar.h"

#include <map>

namespace kavo {

std::vector<CostChart::Day> CostChart::data(const std::vector<UsageEntry>& usage, Date now) {
    LocalCalendar calendar;
    const Date today = calendar.startOfDay(now).value_or(now);

    std::vector<Day> series;
    series.reserve(days);
    for (int offset = days - 1; offset >= 0; --offset) {
        // Calendar arithmetic, so a daylight-saving change keeps every point
        // on local midnight. Where today began after a skipped midnight (a
        // zone that starts summer time at 00:00), the moved time is 01:00 on
        // the earlier days; their first moment is taken again so each point
        // matches its day's entries.
        Date moved = calendar.addingDays(today, -offset).value_or(today);
        Date day = calendar.startOfDay(moved).value_or(moved);
        series.push_back(Day{day, 0});
    }

    // Each entry is placed on its day once (not compared with every day).
    std::map<Date, double*> byDay;
    for (auto& point : series)
        byDay[point.date] = &point.amount;
    for (const auto& entry : usage) {
        auto start = calendar.startOfDay(entry.date);
        if (!start) continue;
        auto it = byDay.find(*start);
        if (it != byDay.end()) *it->second += entry.estimatedUSD;
    }
    return series;
}

} // namespace kavo
