#pragma once

#include "service/Date.h"
#include "service/Dictation.h"
#include "service/UsageEntry.h"

#include <cstdint>
#include <vector>

namespace kavo::UsageTotals {

// The figures the menu and the usage page show, recomputed from the ledger
// and the history on each call. Calendar questions use the user's calendar
// and time zone as they are at the call; `now` is the store's clock.

// Entries dated in the same calendar month as `now`, in ledger order.
std::vector<UsageEntry> monthUsage(const std::vector<UsageEntry>& usage, Date now);
// Entries dated on the same day as `now`, in ledger order.
std::vector<UsageEntry> todayUsage(const std::vector<UsageEntry>& usage, Date now);

// Sum of total_tokens over the entries that report it.
std::int64_t knownTokens(const std::vector<UsageEntry>& entries);
// Entries without a usage block or without total_tokens in it.
std::int64_t missingTokenReports(const std::vector<UsageEntry>& entries);
// Sum of estimatedUSD.
double totalUSD(const std::vector<UsageEntry>& entries);
// Sum of the words of every record.
std::int64_t totalWords(const std::vector<Dictation>& history);

} // namespace kavo::UsageTotals
