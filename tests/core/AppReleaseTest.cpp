/*
 * Tests AppRelease, the update record holding a version string, a build number, a minimum macOS
 * major version, Danish notes and optional English notes. The tests cover validation, version
 * comparison, the choice of notes by language, and JSON decoding and encoding, including the field
 * path a DecodingError reports. Validation requires three dot-separated pieces of ASCII digits,
 * each within signed 64 bits, a build of at least 1, a system of at least 13, and notes of at most
 * 2,000 characters. The characters are counted by the function passed to isValid.
 */
#include "core/AppRelease.h"
#include "service/UnicodeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo {
namespace {

// Builds a release that is valid with its defaults (build 5, system 13, short Danish notes), so
// each case varies a single field.
AppRelease release(std::string version, std::int64_t build = 5) { return {std::move(version), build, 13, "Rettelser."}; }

// Repeats a piece an exact number of times, giving notes of a known character count whatever the
// byte length of the piece.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(AppRelease, IsValidVersionBuildSystemAndNotes) {
    struct Case {
        const char* what;
        AppRelease release;
        bool valid;
    };
    // Starts from the valid default release and applies one change, so the verdict of that case
    // depends only on that change.
    const auto with = [](auto change) {
        AppRelease r = release("1.2.3");
        change(r);
        return r;
    };
    // The 64-bit cases sit on either side of the largest signed 64-bit value, so a piece that
    // would overflow when parsed is refused.
    const std::vector<Case> cases = {
        {"plain", release("1.2.3"), true},
        {"leading zero", release("01.2.03"), true},
        {"largest 64-bit piece", release("9223372036854775807.0.0"), true},
        {"piece past 64 bits", release("9223372036854775808.0.0"), false},
        {"two pieces", release("1.2"), false},
        {"four pieces", release("1.2.3.4"), false},
        {"empty piece", release("1..3"), false},
        {"trailing dot", release("1.2.3."), false},
        {"letter", release("1.2.3b"), false},
        {"sign", release("+1.2.3"), false},
        {"space", release("1.2. 3"), false},
        {"non-ASCII digit", release("1.2.\xD9\xA3"), false}, // Arabic-Indic three
        {"empty", release(""), false},
        {"build 0", release("1.2.3", 0), false},
        {"build 1", release("1.2.3", 1), true},
        {"negative build", release("1.2.3", -4), false},
        {"system 12", with([](AppRelease& r) { r.minimumMacOS = 12; }), false},
        {"system 13", with([](AppRelease& r) { r.minimumMacOS = 13; }), true},
        {"system 15", with([](AppRelease& r) { r.minimumMacOS = 15; }), true},
        {"2,000 characters", with([](AppRelease& r) { r.notes = repeated("a", 2000); }), true},
        {"2,001 characters", with([](AppRelease& r) { r.notes = repeated("a", 2001); }), false},
        // Characters, not bytes: each of these is one character of several bytes.
        {"2,000 × æ", with([](AppRelease& r) { r.notes = repeated("æ", 2000); }), true},
        {"2,001 × æ", with([](AppRelease& r) { r.notes = repeated("æ", 2001); }), false},
        {"2,000 accented e", with([](AppRelease& r) { r.notes = repeated("e\xCC\x81", 2000); }), true},
        {"2,000 line breaks CR LF", with([](AppRelease& r) { r.notes = repeated("\r\n", 2000); }), true},
        {"2,000 flags", with([](AppRelease& r) { r.notes = repeated("🇩🇰", 2000); }), true},
        {"2,001 flags", with([](AppRelease& r) { r.notes = repeated("🇩🇰", 2001); }), false},
        {"2,000 family emoji", with([](AppRelease& r) { r.notes = repeated("👩‍👩‍👧", 2000); }), true},
        {"2,000 thumbs with skin tone", with([](AppRelease& r) { r.notes = repeated("👍🏽", 2000); }), true},
        {"English notes 2,000", with([](AppRelease& r) { r.notesEnglish = repeated("a", 2000); }), true},
        {"English notes 2,001", with([](AppRelease& r) { r.notesEnglish = repeated("a", 2001); }), false},
    };
    // Passing UnicodeText::characterCount means the limit counts what a reader sees. The accepted
    // 2,000-piece cases show that a CR LF pair, a flag, a base letter with its accent, a joined
    // family emoji and a thumb with a skin tone each count as at most one character.
    for (const auto& c : cases)
        EXPECT_EQ(c.release.isValid(&UnicodeText::characterCount), c.valid) << c.what;
}

TEST(AppRelease, IsNewerComparesVersionsNumericallyThenBuilds) {
    struct Case {
        const char* release;
        std::int64_t releaseBuild;
        const char* running;
        std::int64_t runningBuild;
        bool newer;
    };
    const std::vector<Case> cases = {
        {"1.2.10", 5, "1.2.9", 99, true},
        {"1.2.9", 100, "1.2.9", 99, true},
        {"1.2.9", 99, "1.2.9", 99, false},
        {"1.2.9", 98, "1.2.9", 99, false},
        {"1.10.0", 1, "1.9.2", 50, true},
        {"1.9.2", 50, "1.10.0", 1, false},
        {"2.0.0", 1, "10.0.0", 1, false},
        {"1.0.0", 1, "0.0.0", 0, true},  // a running copy without a version
        {"1.2.3", 1, "1.2", 1, true},    // the longer string orders after its prefix
        {"1.02.0", 3, "1.2.0", 2, true}, // leading zeros carry no value: equal versions, larger build
        {"1.2.100000000000000000000", 1, "1.2.99999999999999999999", 1, true}, // runs wider than 64 bits
        {"1.2.99999999999999999999", 1, "1.2.100000000000000000000", 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(release(c.release, c.releaseBuild).isNewer(c.running, c.runningBuild), c.newer)
            << c.release << " (" << c.releaseBuild << ") vs " << c.running << " (" << c.runningBuild << ")";
}

// English notes are used only when English is asked for and present; otherwise the Danish notes
// are returned. The call without an argument uses the current language.
TEST(AppRelease, LocalizedNotesFallBackToDanish) {
    AppRelease both{"1.2.3", 5, 13, "Rettelser.", "Fixes."};
    AppRelease danishOnly{"1.2.3", 5, 13, "Rettelser.", std::nullopt};
    EXPECT_EQ(both.localizedNotes(AppLanguage::english), "Fixes.");
    EXPECT_EQ(both.localizedNotes(AppLanguage::danish), "Rettelser.");
    EXPECT_EQ(danishOnly.localizedNotes(AppLanguage::english), "Rettelser.");
    EXPECT_EQ(both.localizedNotes(), both.localizedNotes(AppLanguage::current()));
}

// An unknown key such as "url" is ignored on decoding. Encoding writes the fields in a fixed order
// and leaves out notesEnglish when it is absent, and that output decodes back to an equal release.
TEST(AppRelease, DecodesTheUpdateFileAndWritesItBack) {
    auto decoded = decodeJson<AppRelease>(
        R"({"version":"1.4.0","build":42,"minimumMacOS":14,"notes":"Nyt.","notesEnglish":"New.","url":"x"})");
    EXPECT_EQ(decoded, (AppRelease{"1.4.0", 42, 14, "Nyt.", "New."}));
    EXPECT_EQ(encodeJson(decoded), R"({"version":"1.4.0","build":42,"minimumMacOS":14,"notes":"Nyt.","notesEnglish":"New."})");
    AppRelease danishOnly{"1.4.0", 42, 14, "Nyt.", std::nullopt};
    EXPECT_EQ(encodeJson(danishOnly), R"({"version":"1.4.0","build":42,"minimumMacOS":14,"notes":"Nyt."})");
    EXPECT_EQ(decodeJson<AppRelease>(encodeJson(danishOnly)), danishOnly);
}

// Each missing or mistyped field must raise DecodingError naming that field. A string build or a
// build of 1.5 is refused, so an integer is required. A top-level array, or text that is not JSON,
// reports an empty path.
TEST(AppRelease, RefusesMissingOrMistypedFields) {
    struct Case {
        const char* text;
        const char* path;
    };
    const std::vector<Case> cases = {
        {R"({"build":1,"minimumMacOS":13,"notes":""})", "version"},
        {R"({"version":"1.0.0","minimumMacOS":13,"notes":""})", "build"},
        {R"({"version":"1.0.0","build":1,"notes":""})", "minimumMacOS"},
        {R"({"version":"1.0.0","build":1,"minimumMacOS":13})", "notes"},
        {R"({"version":1.0,"build":1,"minimumMacOS":13,"notes":""})", "version"},
        {R"({"version":"1.0.0","build":"1","minimumMacOS":13,"notes":""})", "build"},
        {R"({"version":"1.0.0","build":1.5,"minimumMacOS":13,"notes":""})", "build"},
        {R"({"version":"1.0.0","build":1,"minimumMacOS":13,"notes":"","notesEnglish":[]})", "notesEnglish"},
        {R"(["1.0.0"])", ""},
        {R"(<html>)", ""},
    };
    for (const auto& c : cases) {
        try {
            decodeJson<AppRelease>(c.text);
            // Reached only when decoding succeeds, which each of these inputs must not do.
            ADD_FAILURE() << c.text << " decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.path(), c.path) << c.text;
        }
    }
}

} // namespace
} // namespace kavo
