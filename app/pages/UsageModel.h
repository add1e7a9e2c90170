#pragma once

#include "app/pages/CostSeries.h"
#include "app/pages/UsageRow.h"
#include "app/pages/UsageSummary.h"
#include "core/Uuid.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kavo {

class VoiceStore;

// The usage page without its widgets: the month's figures, the chart's
// series and the ledger's calls, newest first, read from the store when
// asked. Main thread only.
class UsageModel {
public:
    explicit UsageModel(const VoiceStore& store);

    // Follows the store after a change. True when the ledger gained
    // entries (the list must be laid out again). The ledger only grows at
    // its front, so its length and newest entry tell. The month's figures
    // and the chart are worked out again only then (or when the rate
    // changed): a tick of the recording costs nothing here.
    bool refresh();
    // Works the figures out again whatever changed (a new day has begun).
    void recount();

    const UsageSummary& summary() const { return summary_; }
    const CostSeries& chart() const { return chart_; }

    std::size_t size() const;
    UsageRow row(std::size_t index) const;
    // "Ingen gennemførte API-kald endnu." while the ledger is empty.
    std::optional<std::string> emptyText() const;

private:
    UsageSummary makeSummary() const;

    const VoiceStore& store_;
    std::size_t size_ = 0;
    std::optional<Uuid> newest_;
    double rate_ = 0;
    UsageSummary summary_;
    CostSeries chart_;
};

} // namespace kavo
