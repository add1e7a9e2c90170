#include "service/NameOrder.h"

#include <gtest/gtest.h>
#include <string>
#include <unicode/locid.h>
#include <vector>

namespace kavo {
namespace {

TEST(NameOrder, ListsNamesByTheRulesOfTheLanguage) {
    struct Case {
        const char* locale;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        // Digits by their value.
        {"en", "App 9", "App 10"},
        {"en", "Photos 2", "photos 11"},
        // Letter case is ignored, so capitals do not all come first.
        {"en", "alpha", "Beta"},
        {"da", "alpha", "Beta"},
        // Æ is the 27th letter in Danish, a form of "ae" in English.
        {"da", "Zebra", "Æble"},
        {"en", "Æble", "Zebra"},
        {"da", "Æble", "Øl"},
        {"da", "Øl", "Ål"},
        // Accents count after the letters.
        {"en", "resume", "résumé"},
        {"en", "résumé", "resumes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + ": " + c.first + " < " + c.second);
        const NameOrder order(c.locale);
        EXPECT_LT(order.compare(c.first, c.second), 0);
        EXPECT_GT(order.compare(c.second, c.first), 0);
    }
    EXPECT_EQ(NameOrder("en").compare("alpha", "ALPHA"), 0);
}

TEST(NameOrder, SortIsTotalWithTiesByIdAndSurvivesBrokenText) {
    const NameOrder order("en");
    std::vector<InstalledApp> apps = {
        {"org.b", "Notes", "/b.desktop", {}}, {"x.y", "App 10", "/x.desktop", {}},
        {"org.a", "notes", "/a.desktop", {}}, {"bad", "\xff\xfe", "/bad.desktop", {}},
        {"z.z", "App 9", "/z.desktop", {}},
    };
    std::vector<InstalledApp> reversed(apps.rbegin(), apps.rend());
    order.sort(apps);
    order.sort(reversed);

    std::vector<std::string> ids;
    for (const auto& app : apps)
        ids.push_back(app.bundleID);
    // Broken bytes read as U+FFFD, which sorts after every letter.
    EXPECT_EQ(ids, (std::vector<std::string>{"z.z", "x.y", "org.a", "org.b", "bad"}));
    EXPECT_EQ(apps, reversed);
}

TEST(NameOrder, ThePosixLocaleStillIgnoresLetterCase) {
    // ICU reads LANG=C as en_US_POSIX, which would put every capital first.
    const icu::Locale saved = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US_POSIX"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    const NameOrder posix;
    icu::Locale::setDefault(icu::Locale("da_DK"), status);
    const NameOrder danish;
    icu::Locale::setDefault(saved, status);

    EXPECT_LT(posix.compare("alpha", "Beta"), 0);
    EXPECT_LT(posix.compare("App 9", "App 10"), 0);
    EXPECT_LT(danish.compare("Zebra", "Æble"), 0);
}

} // namespace
} // namespace kavo
