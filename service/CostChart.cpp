#include "service/CostChart.h"

#include "service/LocalCalendar.h"

#include <algorithm>
#include <iterator>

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

    // Each entry goes to the last day that starts at or before it, when it
    // falls before tomorrow: compared with the days' starts, never placed on
    // the calendar one by one.
    const auto todaySpan = calendar.dayOf(today);
    const Date end = todaySpan ? todaySpan->end : today.adding(24 * 60 * 60);
    for (const auto& entry : usage) {
        if (!(series.front().date <= entry.date && entry.date < end)) continue;
        const auto after = std::upper_bound(
            series.begin(), series.end(), entry.date,
            [](Date date, const Day& day) { return date < day.date; });
        std::prev(after)->amount += entry.estimatedUSD;
    }
    return series;
}

} // namespace kavo
