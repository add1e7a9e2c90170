#include "service/UsageTotals.h"

#include "service/LocalCalendar.h"

#include <limits>
#include <optional>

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
// The entries whose date falls in `span`, in ledger order: the period is
// placed on the calendar once, and each entry only compared with its ends.
std::vector<UsageEntry> entriesIn(const std::vector<UsageEntry>& usage,
                                  const std::optional<LocalCalendar::Span>& span) {
    std::vector<UsageEntry> out;
    if (!span) return out;
    for (const auto& entry : usage)
        if (span->contains(entry.date)) out.push_back(entry);
    return out;
}
} // namespace

std::vector<UsageEntry> monthUsage(const std::vector<UsageEntry>& usage, Date now) {
    return entriesIn(usage, LocalCalendar().monthOf(now));
}

std::vector<UsageEntry> todayUsage(const std::vector<UsageEntry>& usage, Date now) {
    return entriesIn(usage, LocalCalendar().dayOf(now));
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
