#pragma once

#include "service/Date.h"

#include <memory>
#include <optional>
#include <unicode/ucal.h>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kavo {

// The user's calendar in the user's time zone, as they are when the object
// is made (make one per computation, so a changed zone is picked up). Dates
// that fall outside what the calendar can place (absurd values from a
// damaged file) belong to no day: the questions below answer none.
class LocalCalendar {
public:
    LocalCalendar();
    ~LocalCalendar();
    LocalCalendar(const LocalCalendar&) = delete;
    LocalCalendar& operator=(const LocalCalendar&) = delete;

    // Local midnight at the start of `date`'s day.
    std::optional<Date> startOfDay(Date date) const;
    // `date` moved by whole calendar days, keeping the wall-clock time (so
    // midnights stay midnights across a daylight-saving change).
    std::optional<Date> addingDays(Date date, int days) const;

    // The moments of one local day or month: from its first moment up to,
    // not including, the first moment of the next.
    struct Span {
        Date start;
        Date end;
        bool contains(Date date) const { return start <= date && date < end; }
    };
    std::optional<Span> dayOf(Date date) const;
    std::optional<Span> monthOf(Date date) const;

private:
    // Local midnight at the start of the day the calendar's fields name now.
    std::optional<Date> midnightOfFields() const;
    // The span of the day (UCAL_DATE) or month (UCAL_MONTH) of `date`.
    std::optional<Span> spanOf(Date date, UCalendarDateFields unit) const;

    std::unique_ptr<icu::Calendar> calendar_;
};

} // namespace kavo
