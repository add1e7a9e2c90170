/*
 * Tests how AppLanguage picks Danish or English from a list of preferred language tags, how it
 * converts to and from the raw strings "da" and "en", how the preferred list is read from the
 * POSIX locale variables, and that L returns the text for the current language. The environment
 * tests go through LocaleEnvironment, which clears and sets the four locale variables for one case
 * and restores them when it goes out of scope. This keeps one case's settings from leaking into
 * the next case or into later tests.
 */
#include "core/AppLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

struct SelectCase {
    std::vector<std::string> preferred;
    AppLanguage expected;
};

class AppLanguageSelect : public testing::TestWithParam<SelectCase> {};

// Only the first entry of the list decides: "de-DE" before "en-US" gives Danish, and an empty list
// or an empty first string also gives Danish.
TEST_P(AppLanguageSelect, FirstEntryDecides) {
    EXPECT_EQ(AppLanguage::select(GetParam().preferred), GetParam().expected);
}

// The cases show that matching ignores case, accepts "_" as well as "-", and needs the language
// piece to be exactly "en": "eng" falls back to Danish.
INSTANTIATE_TEST_SUITE_P(
    Lists, AppLanguageSelect,
    testing::Values(SelectCase{{"en-US", "da-DK"}, AppLanguage::english},
                    SelectCase{{"da-DK", "en-US"}, AppLanguage::danish},
                    SelectCase{{"EN_gb"}, AppLanguage::english},
                    SelectCase{{"de-DE", "en-US"}, AppLanguage::danish},
                    SelectCase{{"eng"}, AppLanguage::danish},
                    SelectCase{{"en"}, AppLanguage::english},
                    SelectCase{{"-_en-US"}, AppLanguage::english}, // empty pieces dropped
                    SelectCase{{""}, AppLanguage::danish},
                    SelectCase{{}, AppLanguage::danish}));

TEST(AppLanguage, RawValuesAreExactlyDaAndEn) {
    // Only the exact lower-case codes convert; a region suffix or upper case gives no value rather
    // than a guess.
    EXPECT_EQ(AppLanguage::fromRawValue("da"), std::optional(AppLanguage(AppLanguage::danish)));
    EXPECT_EQ(AppLanguage::fromRawValue("en"), std::optional(AppLanguage(AppLanguage::english)));
    EXPECT_EQ(AppLanguage::fromRawValue("EN"), std::nullopt);
    EXPECT_EQ(AppLanguage::fromRawValue("en-US"), std::nullopt);
    EXPECT_EQ(AppLanguage(AppLanguage::english).rawValue(), "en");
}

// Sets the locale variables for one case and puts the old values back.
class LocaleEnvironment {
public:
    // All four variables are saved and unset before any is set, so a value already in the process
    // environment cannot affect a case that does not name it.
    explicit LocaleEnvironment(std::vector<std::pair<const char*, const char*>> values) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(name);
        }
        for (auto [name, value] : values) setenv(name, value, 1);
    }
    // A variable that was absent before the case is unset again rather than set to an empty
    // string.
    ~LocaleEnvironment() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    }

private:
    // The names are string literals, so the pointers outlive the object; the old values are copied
    // into std::string because getenv's storage may change once setenv runs.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The cases show that LANGUAGE contributes its colon-separated tags first, followed by the first
// of LC_ALL, LC_MESSAGES and LANG that is set. The encoding and the "@" modifier are stripped, the
// C locale yields nothing, and empty pieces between colons are skipped.
TEST(AppLanguage, PreferredLanguagesComeFromTheLocaleVariablesInOrder) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> environment;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{{"LANG", "da_DK.UTF-8"}}, {"da_DK"}},
        {{{"LANGUAGE", "en_GB:da"}, {"LANG", "da_DK.UTF-8"}}, {"en_GB", "da", "da_DK"}},
        {{{"LC_ALL", "en_US.UTF-8@euro"}, {"LC_MESSAGES", "da_DK"}, {"LANG", "de_DE"}}, {"en_US"}},
        {{{"LC_MESSAGES", "en_IE"}, {"LANG", "da_DK"}}, {"en_IE"}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LANGUAGE", "::en"}}, {"en"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each case's variables are restored before the next case
        // sets its own.
        LocaleEnvironment environment(c.environment);
        EXPECT_EQ(AppLanguage::preferredLanguages(), c.expected);
    }
}

TEST(AppLanguage, LPicksTheTextOfTheCurrentLanguage) {
    // The expected text follows whatever language the test process resolves to, so the test passes
    // under either locale.
    const bool english = AppLanguage::current() == AppLanguage::english;
    EXPECT_EQ(L("Ryst", "Shake"), english ? "Shake" : "Ryst");
}

} // namespace
} // namespace kavo
