#include "service/CostChart.h"
#include "service/Kroner.h"
#include "service/LocalCalendar.h"
#include "service/UsageTotals.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unicode/timezone.h>
#include <vector>

namespace kavo {
namespace {

// The user's zone for these tests: Copenhagen, where summer time began on
// 31 March 2024 at 02:00 (clocks jumped to 03:00) and ended on 27 October.
class CopenhagenTime : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("TZ", "Europe/Copenhagen", 1);
        ::tzset();
        icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    }

    // A moment given in UTC.
    static Date utc(int year, int month, int day, int hour, int minute = 0, int second = 0) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        return Date::fromUnixSeconds(static_cast<double>(::timegm(&t)));
    }

    static UsageEntry entry(Date date, double usd,
                            std::optional<TokenUsage> tokens = std::nullopt) {
        UsageEntry e;
        e.id = Uuid::random();
        e.date = date;
        e.model = "gpt-transcribe";
        e.estimatedUSD = usd;
        e.costBasis = "Lydvarighed";
        e.tokens = tokens;
        return e;
    }
};

TEST_F(CopenhagenTime, MonthUsageUsesTheLocalMonthNotTheUtcMonth) {
    const Date now = utc(2024, 4, 1, 8);                                   // 1 April, 10:00 local
    const auto lastSecondOfMarch = entry(utc(2024, 3, 31, 21, 59, 59), 1); // 23:59:59 local
    const auto firstSecondOfApril =
        entry(utc(2024, 3, 31, 22, 0, 0), 2);                         // 00:00 local, March in UTC
    const auto laterInApril = entry(utc(2024, 4, 30, 21, 59, 59), 3); // 30 April 23:59:59 local
    const auto firstOfMay = entry(utc(2024, 4, 30, 22, 0, 0), 4);
    const auto aprilLastYear = entry(utc(2023, 4, 10, 12), 5);
    const std::vector<UsageEntry> usage = {firstOfMay, laterInApril, firstSecondOfApril,
                                           lastSecondOfMarch, aprilLastYear};

    EXPECT_EQ(UsageTotals::monthUsage(usage, now),
              (std::vector<UsageEntry>{laterInApril, firstSecondOfApril}));
    EXPECT_EQ(UsageTotals::todayUsage(usage, now), std::vector<UsageEntry>{firstSecondOfApril});
    EXPECT_TRUE(UsageTotals::todayUsage(usage, utc(2024, 3, 31, 21, 30)) ==
                std::vector<UsageEntry>{lastSecondOfMarch});
}

TEST_F(CopenhagenTime, DatesTheCalendarCannotPlaceBelongToNoDay) {
    const Date now = utc(2024, 4, 1, 8);
    const std::vector<UsageEntry> usage = {entry(Date{1e300}, 1), entry(Date{-1e300}, 1),
                                           entry(now, 2)};
    EXPECT_EQ(UsageTotals::monthUsage(usage, now).size(), 1u);
    EXPECT_EQ(UsageTotals::todayUsage(usage, now).size(), 1u);
    EXPECT_EQ(CostChart::data(usage, now).back().amount, 2);
}

TEST_F(CopenhagenTime, CostChartKeepsLocalMidnightsAcrossSummerTime) {
    const Date now = utc(2024, 4, 5, 10); // 5 April, 12:00 local
    const std::vector<UsageEntry> usage = {
        entry(utc(2024, 4, 5, 9), 0.5),          // today
        entry(utc(2024, 4, 4, 22, 0, 0), 0.25),  // today 00:00 local
        entry(utc(2024, 4, 4, 21, 59, 59), 1),   // yesterday 23:59:59 local
        entry(utc(2024, 3, 30, 23, 30), 2),      // 31 March 00:30 local
        entry(utc(2024, 3, 30, 22, 30), 4),      // 30 March 23:30 local
        entry(utc(2024, 3, 22, 23, 0), 8),       // 23 March 00:00 local: the oldest day
        entry(utc(2024, 3, 22, 22, 59, 59), 16), // 22 March: too old
        entry(utc(2024, 4, 5, 22, 0), 32),       // tomorrow
    };
    const auto series = CostChart::data(usage, now);
    ASSERT_EQ(series.size(), 14u);
    // 23 March ... 5 April at local midnight: 23:00 UTC in winter time (up to
    // and including 31 March, whose midnight came before the change) and
    // 22:00 UTC from 1 April on.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(series[i].date, utc(2024, 3, 22 + i, 23)) << "point " << i;
    EXPECT_EQ(series[9].date, utc(2024, 3, 31, 22));
    for (int i = 10; i < 14; ++i)
        EXPECT_EQ(series[i].date, utc(2024, 4, i - 9, 22)) << "point " << i;
    EXPECT_EQ(series[0].amount, 8);
    EXPECT_EQ(series[7].amount, 4);  // 30 March
    EXPECT_EQ(series[8].amount, 2);  // 31 March
    EXPECT_EQ(series[12].amount, 1); // 4 April
    EXPECT_EQ(series[13].amount, 0.75);
    double total = 0;
    for (const auto& day : series)
        total += day.amount;
    EXPECT_EQ(total, 15.75);
}

TEST_F(CopenhagenTime, CostChartHasFourteenZeroDaysForAnEmptyLedger) {
    const Date now = utc(2024, 10, 27, 12); // the day summer time ends: 25 hours long
    const auto series = CostChart::data({}, now);
    ASSERT_EQ(series.size(), 14u);
    for (const auto& day : series)
        EXPECT_EQ(day.amount, 0);
    EXPECT_EQ(series.back().date, utc(2024, 10, 26, 22)); // 27 October 00:00 summer time
    EXPECT_EQ(series.front().date, utc(2024, 10, 13, 22));
}

// Santiago starts summer time at midnight: on 8 September 2024 the clocks
// went from 7 September 23:59:59 (-04) straight to 01:00 (-03), so that day
// begins at 01:00. The days before it still begin at 00:00, and their
// entries must land on their own points.
TEST_F(CopenhagenTime, CostChartCountsEveryDayWhenTodayBeginsAfterASkippedMidnight) {
    std::unique_ptr<icu::TimeZone> saved(icu::TimeZone::createDefault());
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("America/Santiago"));
    const Date now = utc(2024, 9, 8, 15); // 8 September, 12:00 local
    const std::vector<UsageEntry> usage = {
        entry(utc(2024, 9, 8, 5), 2),      // today 02:00 local
        entry(utc(2024, 9, 7, 16), 1),     // yesterday 12:00 local
        entry(utc(2024, 9, 7, 4), 4),      // yesterday 00:00 local
        entry(utc(2024, 8, 26, 4, 30), 8), // 26 August 00:30 local: the oldest day
    };
    const auto series = CostChart::data(usage, now);
    icu::TimeZone::setDefault(*saved);

    ASSERT_EQ(series.size(), 14u);
    EXPECT_EQ(series[13].date, utc(2024, 9, 8, 4)); // 01:00 -03, the day's first moment
    EXPECT_EQ(series[13].amount, 2);
    EXPECT_EQ(series[12].date, utc(2024, 9, 7, 4)); // 00:00 -04
    EXPECT_EQ(series[12].amount, 5);
    EXPECT_EQ(series[0].date, utc(2024, 8, 26, 4));
    EXPECT_EQ(series[0].amount, 8);
}

// Havana ends summer time at 01:00 back to 00:00, so 3 November 2024 had
// two midnights: 00:00 -04 (04:00 UTC) and 00:00 -05 (05:00 UTC). The day
// starts at the first.
TEST_F(CopenhagenTime, ADayWithTwoMidnightsStartsAtTheFirst) {
    std::unique_ptr<icu::TimeZone> saved(icu::TimeZone::createDefault());
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("America/Havana"));
    std::optional<Date> start;
    bool sameDay = false;
    {
        LocalCalendar calendar;
        start = calendar.startOfDay(utc(2024, 11, 3, 12));
        const auto day = calendar.dayOf(utc(2024, 11, 3, 12));
        sameDay = day && day->contains(utc(2024, 11, 3, 4, 30));
    }
    // Seen from the next day, the point for 3 November is its first moment too.
    const auto series = CostChart::data({entry(utc(2024, 11, 3, 4, 30), 1)}, utc(2024, 11, 4, 12));
    icu::TimeZone::setDefault(*saved);

    EXPECT_EQ(start, utc(2024, 11, 3, 4));
    EXPECT_TRUE(sameDay);
    EXPECT_EQ(series[12].date, utc(2024, 11, 3, 4));
    EXPECT_EQ(series[12].amount, 1);
}

TEST_F(CopenhagenTime, LocalCalendarAnswersDayAndMonthQuestions) {
    LocalCalendar calendar;
    EXPECT_EQ(calendar.startOfDay(utc(2024, 3, 31, 12)), utc(2024, 3, 30, 23));
    EXPECT_EQ(calendar.addingDays(utc(2024, 3, 30, 23), 1), utc(2024, 3, 31, 22));
    // Whether `a` falls in the day or month of `b`.
    auto sameDay = [&](Date a, Date b) {
        const auto day = calendar.dayOf(b);
        return day && day->contains(a);
    };
    auto sameMonth = [&](Date a, Date b) {
        const auto month = calendar.monthOf(b);
        return month && month->contains(a);
    };
    EXPECT_TRUE(sameDay(utc(2024, 3, 30, 23), utc(2024, 3, 31, 21, 59, 59)));
    EXPECT_FALSE(sameDay(utc(2024, 3, 30, 22, 59, 59), utc(2024, 3, 30, 23)));
    EXPECT_TRUE(sameMonth(utc(2024, 12, 31, 22, 59), utc(2024, 12, 1, 0)));
    EXPECT_FALSE(sameMonth(utc(2024, 12, 31, 23, 0), utc(2024, 12, 1, 0)));
    EXPECT_FALSE(calendar.startOfDay(Date{1e300}));
}

// Spans end where the next day or month begins, so a day of 23 hours and a
// month that changes its offset keep their true lengths.
TEST_F(CopenhagenTime, DaysAndMonthsSpanFromTheirFirstMomentToTheNext) {
    LocalCalendar calendar;
    const auto summerDay = calendar.dayOf(utc(2024, 3, 31, 12));
    ASSERT_TRUE(summerDay);
    EXPECT_EQ(summerDay->start, utc(2024, 3, 30, 23));
    EXPECT_EQ(summerDay->end, utc(2024, 3, 31, 22)); // 23 hours
    const auto march = calendar.monthOf(utc(2024, 3, 31, 21, 59, 59));
    ASSERT_TRUE(march);
    EXPECT_EQ(march->start, utc(2024, 2, 29, 23));
    EXPECT_EQ(march->end, utc(2024, 3, 31, 22));
    EXPECT_TRUE(march->contains(utc(2024, 3, 31, 21, 59, 59)));
    EXPECT_FALSE(march->contains(march->end));
    const auto december = calendar.monthOf(utc(2024, 12, 15, 12));
    ASSERT_TRUE(december);
    EXPECT_EQ(december->end, utc(2024, 12, 31, 23)); // into the next year
    EXPECT_FALSE(calendar.monthOf(Date{1e300}));
    EXPECT_FALSE(calendar.dayOf(Date{-1e300}));
}

TEST(UsageCounts, CountKnownTokensAndMissingReports) {
    auto withUsage = [](std::optional<TokenUsage> tokens) {
        UsageEntry e;
        e.tokens = tokens;
        return e;
    };
    TokenUsage secondsOnly;
    secondsOnly.seconds = 12;
    secondsOnly.type = "duration";
    TokenUsage full;
    full.totalTokens = 1500;
    TokenUsage huge;
    huge.totalTokens = std::numeric_limits<std::int64_t>::max();
    const std::vector<UsageEntry> entries = {withUsage(full), withUsage(std::nullopt),
                                             withUsage(secondsOnly), withUsage(full)};
    EXPECT_EQ(UsageTotals::knownTokens(entries), 3000);
    EXPECT_EQ(UsageTotals::missingTokenReports(entries), 2);
    // A damaged file must not overflow the sum.
    EXPECT_EQ(UsageTotals::knownTokens({withUsage(huge), withUsage(full)}),
              std::numeric_limits<std::int64_t>::max());
}

TEST(UsageCounts, TotalWordsAndDollars) {
    Dictation a;
    a.text = "en to\ntre";
    Dictation b;
    b.text = "  fire  ";
    Dictation empty;
    EXPECT_EQ(UsageTotals::totalWords({a, b, empty}), 4);
    UsageEntry x;
    x.estimatedUSD = 0.25;
    UsageEntry y;
    y.estimatedUSD = 0.5;
    EXPECT_EQ(UsageTotals::totalUSD({x, y}), 0.75);
}

TEST(Kroner, FormatsAsDanishCurrency) {
    // The locale separates the amount from "kr." with a no-break space.
    const std::string nbsp = "\u00A0";
    EXPECT_EQ(Kroner::format(12.346), "12,35" + nbsp + "kr.");
    EXPECT_EQ(Kroner::format(1234.5), "1.234,50" + nbsp + "kr.");
    EXPECT_EQ(Kroner::format(0), "0,00" + nbsp + "kr.");
    EXPECT_EQ(Kroner::fromUSD(2, 6.5), "13,00" + nbsp + "kr.");
}

} // namespace
} // namespace kavo
