#include "service/UsageTotals.h"

#include "service/LocalCalendar.h"

#include <limits>

namespace kavo::UsageTotals {

namespace {
// Token counts come from files and replies; a damaged value must not
// overflow the sum.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return sum;
}
} // namespace

namespace {
// The entries whose date shares the calendar period `samePeriod` picks with
// `now`, in ledger order.
template <class SamePeriod>
std::vector<UsageEntry> entriesIn(const std::vector<UsageEntry>& usage, Date now,
                                  SamePeriod samePeriod) {
    LocalCalendar calendar;
    std::vector<UsageEntry> out;
    for (const auto& entry : usage)
        if ((calendar.*samePeriod)(entry.date, now)) out.push_back(entry);
    return out;
}
} // namespace

std::vector<UsageEntry> monthUsage(const std::vector<UsageEntry>& usage, Date now) {
    return entriesIn(usage, now, &LocalCalendar::isSameMonth);
}

std::vector<UsageEntry> todayUsage(const std::vector<UsageEntry>& usage, Date now) {
    return entriesIn(usage, now, &LocalCalendar::isSameDay);
}

std::int64_t knownTokens(const std::vector<UsageEntry>& entries) {
    std::int64_t sum = 0;
    for (const auto& entry : entries)
        if (entry.tokens && entry.tokens->totalTokens)
            sum = saturatingAdd(sum, *entry.tokens->totalTokens);
    return sum;
}

std::int64_t missingTokenReports(const std::vector<UsageEntry>& entries) {
    std::int64_t count = 0;
    for (const auto& entry : entries)
        if (!entry.tokens || !entry.tokens->totalTokens) ++count;
    return count;
}

double totalUSD(const std::vector<UsageEntry>& entries) {
    double sum = 0;
    for (const auto& entry : entries)
        sum += entry.estimatedUSD;
    return sum;
}

std::int64_t totalWords(const std::vector<Dictation>& history) {
    std::int64_t sum = 0;
    for (const auto& record : history)
        sum += static_cast<std::int64_t>(record.words());
    return sum;
}

} // namespace kavo::UsageTotals
