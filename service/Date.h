#pragma once

#include "core/Json.h"

#include <compare>

namespace kavo {

// A moment in time, kept as seconds (with fraction) since
// 2001-01-01 00:00:00 UTC; that number is also its JSON form. Records are
// dated with the wall clock; logic never reads the clock itself but is handed
// "now" (the store's clock, which main wiring sets to Date::now).
struct Date {
    double secondsSinceReferenceDate = 0;

    // 2001-01-01 00:00:00 UTC in seconds since the Unix epoch.
    static constexpr double referenceDateUnixSeconds = 978307200.0;

    static Date fromUnixSeconds(double seconds) { return Date{seconds - referenceDateUnixSeconds}; }
    double unixSeconds() const { return secondsSinceReferenceDate + referenceDateUnixSeconds; }
    // The same moment in ICU's unit (milliseconds since the Unix epoch).
    double unixMilliseconds() const { return unixSeconds() * 1000.0; }

    // The wall clock. Only the wiring's clock calls this.
    static Date now();

    Date adding(double seconds) const { return Date{secondsSinceReferenceDate + seconds}; }

    friend auto operator<=>(const Date&, const Date&) = default;
};

void to_json(Json& j, const Date& date);
void from_json(const ParsedJson& j, Date& date);

} // namespace kavo
