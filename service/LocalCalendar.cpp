#include "service/LocalCalendar.h"

#include <cmath>
#include <stdexcept>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

namespace kavo {

namespace {
// ICU places dates within about ±5.8 million years; keep well inside it.
constexpr double maxMilliseconds = 1.0e15; // some 31,000 years from 1970

bool placeable(Date date) {
    double ms = date.unixMilliseconds();
    return std::isfinite(ms) && std::fabs(ms) < maxMilliseconds;
}
} // namespace

LocalCalendar::LocalCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    calendar_.reset(icu::Calendar::createInstance(icu::TimeZone::createDefault(), status));
    if (U_FAILURE(status) || !calendar_)
        throw std::runtime_error(std::string("ICU calendar unavailable: ") + u_errorName(status));
    // Where a zone turns the clocks back over midnight, 00:00 comes twice;
    // the day starts at the first of them. (A skipped midnight already
    // resolves to the first moment after the gap.)
    calendar_->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
}

LocalCalendar::~LocalCalendar() = default;

std::optional<Date> LocalCalendar::midnightOfFields() const {
    UErrorCode status = U_ZERO_ERROR;
    calendar_->set(UCAL_HOUR_OF_DAY, 0);
    calendar_->set(UCAL_MINUTE, 0);
    calendar_->set(UCAL_SECOND, 0);
    calendar_->set(UCAL_MILLISECOND, 0);
    UDate start = calendar_->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date::fromUnixSeconds(start / 1000.0);
}

std::optional<Date> LocalCalendar::startOfDay(Date date) const {
    if (!placeable(date)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(date.unixMilliseconds(), status);
    if (U_FAILURE(status)) return std::nullopt;
    return midnightOfFields();
}

std::optional<LocalCalendar::Span> LocalCalendar::spanOf(Date date,
                                                         UCalendarDateFields unit) const {
    if (!placeable(date)) return std::nullopt;
    // The first moment of the day or month of `date`, `later` of them on.
    auto firstMoment = [&](int later) -> std::optional<Date> {
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(date.unixMilliseconds(), status);
        if (unit == UCAL_MONTH) calendar_->set(UCAL_DATE, 1);
        calendar_->add(unit, later, status);
        if (U_FAILURE(status)) return std::nullopt;
        return midnightOfFields();
    };
    const auto start = firstMoment(0);
    const auto end = firstMoment(1);
    if (!start || !end) return std::nullopt;
    return Span{*start, *end};
}

std::optional<LocalCalendar::Span> LocalCalendar::dayOf(Date date) const {
    return spanOf(date, UCAL_DATE);
}

std::optional<LocalCalendar::Span> LocalCalendar::monthOf(Date date) const {
    return spanOf(date, UCAL_MONTH);
}

std::optional<Date> LocalCalendar::addingDays(Date date, int days) const {
    if (!placeable(date)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(date.unixMilliseconds(), status);
    calendar_->add(UCAL_DATE, days, status);
    UDate moved = calendar_->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date::fromUnixSeconds(moved / 1000.0);
}

} // namespace kavo
