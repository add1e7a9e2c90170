#include "service/Date.h"

#include <chrono>
#include <cmath>

namespace kavo {

Date Date::now() {
    using namespace std::chrono;
    auto sinceEpoch = duration<double>(system_clock::now().time_since_epoch());
    return fromUnixSeconds(sinceEpoch.count());
}

// A non-finite date would be written as null and fail the next load; it can
// only come from a broken clock, so it is written as the reference date.
void to_json(Json& j, const Date& date) {
    double seconds = date.secondsSinceReferenceDate;
    j = std::isfinite(seconds) ? seconds : 0.0;
}

void from_json(const ParsedJson& j, Date& date) {
    date.secondsSinceReferenceDate = decodeValue<double>(j);
}

} // namespace kavo
