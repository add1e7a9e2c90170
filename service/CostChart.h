#pragma once

#include "service/Date.h"
#include "service/UsageEntry.h"

#include <vector>

namespace kavo {

// The series behind the cost chart: what each of the last fourteen days
// cost, in US dollars, oldest first and today last.
struct CostChart {
    struct Day {
        Date date; // local midnight at the start of the day
        double amount = 0;

        friend bool operator==(const Day&, const Day&) = default;
    };

    static constexpr int days = 14;

    // Always fourteen points; days without entries have amount 0. Uses the
    // user's calendar and time zone as they are now.
    static std::vector<Day> data(const std::vector<UsageEntry>& usage, Date now);
};

} // namespace kavo
