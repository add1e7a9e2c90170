/*
 * Keeps the usage page's month summary and chart cached and works them out again only when the
 * ledger's length or newest entry changes, or when the exchange rate differs from the one last
 * counted with. List rows and the empty text are read from the store on each call, so they are
 * always current.
 */
#include "app/pages/UsageModel.h"

#include "app/pages/UsageRows.h"
#include "app/pages/UsageTexts.h"
#include "service/DanishInteger.h"
#include "service/Kroner.h"
#include "service/UsageTotals.h"
#include "service/VoiceStore.h"

namespace kavo {

UsageModel::UsageModel(const VoiceStore& store)
    : store_(store) {
    // The first look always counts (the rate is not yet known).
    refresh();
}

bool UsageModel::refresh() {
    const auto& usage = store_.usage();
    const std::optional<Uuid> newest =
        usage.empty() ? std::nullopt : std::optional<Uuid>(usage.front().id);
    // Any change of length or newest id counts, a shorter ledger included.
    const bool grew = usage.size() != size_ || newest != newest_;
    size_ = usage.size();
    newest_ = newest;
    // rate_ starts at 0 and is only set by recount, so a differing rate triggers a recount even
    // when the ledger is unchanged.
    if (grew || store_.settings().usdToDKK != rate_) recount();
    return grew;
}

void UsageModel::recount() {
    // Stored before counting so the next refresh compares against the rate these figures used.
    rate_ = store_.settings().usdToDKK;
    summary_ = makeSummary();
    chart_ = CostSeries::from(store_.costChart());
}

UsageSummary UsageModel::makeSummary() const {
    UsageSummary summary;
    // One pass over the ledger for the month; the figures come from it.
    const std::vector<UsageEntry> month = store_.monthUsage();
    const double usd = UsageTotals::totalUSD(month);
    summary.estimate = UsageRows::dollars(usd);
    summary.estimateNote =
        "Cirka " + Kroner::fromUSD(usd, store_.settings().usdToDKK) + " ved din kurs";
    summary.tokens = DanishInteger::format(UsageTotals::knownTokens(month)) +
                     std::string(UsageTexts::tokensSuffix);
    const std::int64_t missing = UsageTotals::missingTokenReports(month);
    // The note has three cases: no calls this month; every call reported; or, for example, 2
    // unreported calls giving "2 kald uden tokenrapport denne måned".
    if (month.empty())
        summary.tokensNote = UsageTexts::noneThisMonth;
    else if (missing == 0)
        summary.tokensNote = UsageTexts::allReported;
    else
        summary.tokensNote =
            DanishInteger::format(missing) + std::string(UsageTexts::missingSuffix);
    return summary;
}

std::size_t UsageModel::size() const {
    return store_.usage().size();
}

UsageRow UsageModel::row(std::size_t index) const {
    const auto& usage = store_.usage();
    // An index past the end yields an empty row rather than failing.
    if (index >= usage.size()) return {};
    return UsageRows::make(usage[index]);
}

std::optional<std::string> UsageModel::emptyText() const {
    if (!store_.usage().empty()) return std::nullopt;
    return std::string(UsageTexts::noCalls);
}

} // namespace kavo
