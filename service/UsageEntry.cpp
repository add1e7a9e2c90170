#include "service/UsageEntry.h"

#include <cmath>

namespace kavo {

namespace {
// JSON has no NaN or infinity (they would be written as null, and null in a
// required field would fail the next start-up load).
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}
} // namespace

void to_json(Json& j, const UsageEntry& e) {
    j = Json::object();
    j["id"] = e.id;
    j["date"] = e.date;
    j["model"] = e.model;
    j["duration"] = finiteOrZero(e.duration);
    putOptional(j, "tokens", e.tokens);
    j["estimatedUSD"] = finiteOrZero(e.estimatedUSD);
    j["costBasis"] = e.costBasis;
    putOptional(j, "kind", e.kind);
}

void from_json(const ParsedJson& j, UsageEntry& e) {
    e.id = required<Uuid>(j, "id");
    e.date = required<Date>(j, "date");
    e.model = required<std::string>(j, "model");
    e.duration = required<double>(j, "duration");
    e.tokens = optional<TokenUsage>(j, "tokens");
    e.estimatedUSD = required<double>(j, "estimatedUSD");
    e.costBasis = required<std::string>(j, "costBasis");
    e.kind = optional<std::string>(j, "kind");
}

} // namespace kavo
