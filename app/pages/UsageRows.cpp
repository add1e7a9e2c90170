/*
 * Turns one ledger entry into display strings. The kind line depends on whether the call was a
 * rewrite, tokens show as a count or a missing marker, and the cost is written in dollars with
 * four decimals.
 */
#include "app/pages/UsageRows.h"

#include "app/pages/UsageTexts.h"
#include "dictation/Elapsed.h"
#include "service/DanishInteger.h"
#include "service/Pricing.h"

#include <cmath>
#include <cstdio>

namespace kavo {

bool UsageRows::isRewrite(const UsageEntry& entry) {
    // An explicit kind wins; the model name decides only for entries that carry no kind.
    if (entry.kind) return *entry.kind == "smart";
    return entry.model == Pricing::smartTextModel;
}

std::string UsageRows::dollars(double amount) {
    // A damaged file's absurd amount still prints in a bounded space.
    if (!std::isfinite(amount)) amount = 0;
    char text[64];
    std::snprintf(text, sizeof text, "$%.4f", amount);
    return text;
}

UsageRow UsageRows::make(const UsageEntry& entry) {
    UsageRow row;
    row.date = entry.date;
    row.model = entry.model;
    // A rewrite shows its model after the prefix; a transcription shows its duration, such as
    // "1:30 lyd".
    row.kind = isRewrite(entry) ? std::string(UsageTexts::rewriteKind) + entry.model
                                : elapsed(entry.duration) + std::string(UsageTexts::audioSuffix);
    // Needs both a token report and a total in it; otherwise the row is marked missing.
    if (entry.tokens && entry.tokens->totalTokens) {
        row.tokens = DanishInteger::format(*entry.tokens->totalTokens) +
                     std::string(UsageTexts::tokensSuffix);
    } else {
        row.tokens = UsageTexts::tokensMissing;
        row.tokensMissing = true;
    }
    row.cost = dollars(entry.estimatedUSD);
    row.basis = entry.costBasis;
    return row;
}

} // namespace kavo
