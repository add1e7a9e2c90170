// The history and usage pages without widgets: the search, what each entry
// and each API call shows, the month's figures and the chart's series.
#include "app/pages/CostSeries.h"
#include "app/pages/HistoryFilter.h"
#include "app/pages/HistoryModel.h"
#include "app/pages/HistoryRows.h"
#include "app/pages/UsageModel.h"
#include "app/pages/UsageRows.h"
#include "tests/app/HistoryFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo {
namespace {

using testsupport::dictation;
using testsupport::usageEntry;

// --- the search ---

struct SearchCase {
    // found lists indices into the history vector in ascending order, the order matching is
    // expected to keep.
    const char* search;
    std::vector<std::size_t> found;
};

class HistoryFilterTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(HistoryFilterTest, FindsTheTextOrTheAppInHistoryOrder) {
    // Index 4 has empty text, so only its app name can match. Index 3 writes cafe without the
    // accent, while index 2 writes café.
    const std::vector<Dictation> history = {
        dictation("Hej med dig", "Firefox"),
        dictation("Smørrebrød på BÆNKEN ved Åen", "Tekstbehandler"),
        dictation("Vi ses på café Sommer", "Terminal"),
        dictation("hej igen, cafe", "Ølstuen"),
        dictation("", "Firefox"),
    };
    // Language "da" is passed, and the expected results treat æ, ø and å as letters of their own,
    // matched against their capitals but never against a, o or e.
    EXPECT_EQ(HistoryFilter::matching(history, GetParam().search, "da"), GetParam().found)
        << GetParam().search;
}

INSTANTIATE_TEST_SUITE_P(
    Searches, HistoryFilterTest,
    ::testing::Values(SearchCase{"", {0, 1, 2, 3, 4}},   // no search lists everything
                      SearchCase{"HEJ", {0, 3}},         // letter case ignored, order kept
                      SearchCase{"smørrebrød", {1}},     // Danish letters as letters
                      SearchCase{"SMØRREBRØD", {1}},     // and their capitals
                      SearchCase{"bænken ved åen", {1}}, // æ and å against Æ and Å
                      SearchCase{"smorrebrod", {}},      // ø is not o
                      SearchCase{"café", {2}},           // the accent counts ...
                      SearchCase{"cafe", {3}},           // ... both ways
                      SearchCase{"CAFÉ", {2}},           // an accented capital
                      SearchCase{"firefox", {0, 4}},     // the app name, even without text
                      SearchCase{"ølstuen", {3}},        // an app name with a Danish letter
                      SearchCase{"ses på", {2}},         // across a blank
                      SearchCase{"intet af det", {}},
                      // Text the collator cannot search (only a joiner) and
                      // bytes that are not UTF-8 find nothing and do no harm.
                      SearchCase{"\u200d", {}}, SearchCase{"\xff\xfe", {}}));

// With no history at all, the welcome title stays even under a search. Only a filled history
// switches to the no-match state.
TEST(HistoryModelTest, SaysNoMatchForAFruitlessSearchAndWelcomesOnFirstUse) {
    testsupport::SessionRig rig;
    HistoryModel first(rig.session(), rig.dialogs, rig.clipboard);
    EXPECT_EQ(first.emptyState()->title, "Dit flow starter her");
    first.setSearch("hej");
    EXPECT_EQ(first.emptyState()->title, "Dit flow starter her") << "nothing to search yet";

    testsupport::SessionRig filled;
    testsupport::layOut(filled, {dictation("Hej med dig")});
    HistoryModel model(filled.session(), filled.dialogs, filled.clipboard);
    EXPECT_EQ(model.emptyState(), std::nullopt);
    // setSearch is expected to return true both when the list empties and when it fills again.
    EXPECT_TRUE(model.setSearch("farvel"));
    EXPECT_EQ(model.size(), 0u);
    EXPECT_EQ(model.emptyState(), (EmptyState{"Ingen match", "Prøv at søge efter noget andet."}));
    EXPECT_TRUE(model.setSearch(""));
    EXPECT_EQ(model.size(), 1u);
}

TEST(HistoryModelTest, FollowsANewRecordButNotTheRecordingsTicks) {
    testsupport::SessionRig rig;
    testsupport::layOut(rig, {dictation("Hej med dig")});
    HistoryModel model(rig.session(), rig.dialogs, rig.clipboard);
    model.setSearch("hej");
    // refresh is expected to return false while the store is unchanged, and true once a record is
    // added.
    EXPECT_FALSE(model.refresh()) << "nothing changed";

    Dictation added = dictation("hej igen");
    // Dated at the rig's clock, the added record is newer than the fixture records. It must become
    // row 0 and still pass the "hej" search.
    added.date = rig.now;
    rig.session().store().storeDictation(added);
    EXPECT_TRUE(model.refresh());
    ASSERT_EQ(model.size(), 2u);
    EXPECT_EQ(model.row(0).text, "hej igen") << "the newest first, searched again";
}

// --- one entry ---

struct RowCase {
    const char* name;
    void (*change)(Dictation&);
    std::vector<std::string> badges;
    std::string audioLabel;
    bool canRetry;
    std::optional<std::string> note;
};

class HistoryRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(HistoryRowTest, ShowsBadgesAudioAndTheRewritesFailure) {
    testsupport::SessionRig rig;
    Dictation item = dictation("Tre små ord\nog  to");
    GetParam().change(item);
    // Only the case named "playing" marks this record as the one playing, which turns its audio
    // label into "Stop".
    const std::optional<Uuid> playing =
        std::string(GetParam().name) == "playing" ? std::optional(item.id) : std::nullopt;
    // The failure test below passes false here and expects retry and delete to be off, so true
    // keeps those actions available.
    const HistoryRow row = HistoryRows::make(item, {rig.files, playing, true});
    EXPECT_EQ(row.badges, GetParam().badges);
    EXPECT_EQ(row.audioLabel, GetParam().audioLabel);
    EXPECT_EQ(row.canRetry, GetParam().canRetry);
    EXPECT_EQ(row.processingNote, GetParam().note);
    // A direct copy is offered exactly when a processing note is shown, which among these cases is
    // only when the smart rewrite failed.
    EXPECT_EQ(row.canCopyDirect, GetParam().note.has_value());
    // The fixture's 75.9 seconds must read 1:15: the fraction is dropped, not rounded up to 1:16.
    EXPECT_EQ(row.duration, "1:15");
    // "Tre små ord\nog  to" must count as 5 words across the newline and the double blank.
    EXPECT_EQ(row.words, "5 ord");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HistoryRowTest,
    ::testing::Values(
        RowCase{"direct", [](Dictation&) {}, {"Sendt til felt"}, "Afspil indtaling", true, {}},
        RowCase{"playing", [](Dictation&) {}, {"Sendt til felt"}, "Stop", true, {}},
        RowCase{"smart",
                [](Dictation& d) {
                    d.processingMode = "smart";
                    d.inserted = false;
                },
                {"Smart tekst", "Manuel indsættelse"},
                "Afspil indtaling",
                true,
                {}},
        RowCase{"rewrite failed",
                [](Dictation& d) {
                    d.processingMode = "smart";
                    d.processingFailure = "Tekstbehandlingen fejlede";
                },
                {"Sendt til felt"},
                "Afspil indtaling",
                true,
                "Direkte tekst · behandling fejlede"},
        RowCase{"no audio",
                [](Dictation& d) { d.audioFile.reset(); },
                {"Sendt til felt"},
                "Lyd ikke gemt",
                false,
                {}},
        RowCase{"audio outside the folder",
                [](Dictation& d) { d.audioFile = "../secret.m4a"; },
                {"Sendt til felt"},
                "Lyd ikke gemt",
                false,
                {}}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so each blank in
        // a case name becomes an underscore.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(HistoryRowsTest, AFailedTranscriptionShowsItsFailureAndCannotBeCopied) {
    testsupport::SessionRig rig;
    Dictation item = dictation("");
    item.failure = "Ingen forbindelse til OpenAI";
    const HistoryRow row = HistoryRows::make(item, {rig.files, std::nullopt, false});
    EXPECT_TRUE(row.failed);
    // The failure message takes the place of the text, while the word count still reads the empty
    // text as 0 ord.
    EXPECT_EQ(row.text, "Ingen forbindelse til OpenAI");
    EXPECT_FALSE(row.canCopy);
    EXPECT_FALSE(row.canRetry) << "busy";
    EXPECT_FALSE(row.canDelete) << "busy";
    EXPECT_EQ(row.words, "0 ord");
}

// --- API calls ---

TokenUsage reported(std::int64_t input, std::int64_t output, std::int64_t total) {
    TokenUsage usage;
    usage.inputTokens = input;
    usage.outputTokens = output;
    usage.totalTokens = total;
    return usage;
}

// Sets only seconds and a type, leaving the input, output and total token counts unset.
TokenUsage secondsOnly(double seconds) {
    TokenUsage usage;
    usage.seconds = seconds;
    usage.type = "duration";
    return usage;
}

struct UsageCase {
    UsageEntry entry;
    std::string kind;
    std::string tokens;
    bool missing;
    std::string cost;
};

class UsageRowTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageRowTest, ShowsKindTokensAndCost) {
    const UsageRow row = UsageRows::make(GetParam().entry);
    EXPECT_EQ(row.kind, GetParam().kind);
    EXPECT_EQ(row.tokens, GetParam().tokens);
    EXPECT_EQ(row.tokensMissing, GetParam().missing);
    EXPECT_EQ(row.cost, GetParam().cost);
}

// Builds an entry stored without a kind, so its label must come from the model name and duration
// alone. Its cost stays usageEntry's 0.5.
UsageEntry olderWithoutKind(std::string model, double duration) {
    UsageEntry entry = usageEntry(Date{0}, 0.5, std::nullopt);
    entry.model = std::move(model);
    entry.duration = duration;
    return entry;
}

// Worked values: 90 seconds reads "1:30 lyd", and 3725 seconds reads "62:05 lyd" with minutes not
// folded into hours. 0.000314 USD reads "$0.0003", every cost here at four decimals. 1200 tokens
// reads "1.200", with a dot grouping thousands.
INSTANTIATE_TEST_SUITE_P(
    Calls, UsageRowTest,
    ::testing::Values(
        UsageCase{usageEntry(Date{0}, 0.0071, "transcription"), "1:30 lyd", "Tokens ikke oplyst",
                  true, "$0.0071"},
        UsageCase{usageEntry(Date{0}, 0.0045, "transcription", reported(1000, 200, 1200)),
                  "1:30 lyd", "1.200 tokens", false, "$0.0045"},
        UsageCase{usageEntry(Date{0}, 0.000314, "smart", reported(1000, 500, 1500)),
                  "Tekstbehandling · gpt-6-luna", "1.500 tokens", false, "$0.0003"},
        // A usage block with seconds but no total counts as missing.
        UsageCase{usageEntry(Date{0}, 0, "smart", secondsOnly(2.0)), "Tekstbehandling · gpt-6-luna",
                  "Tokens ikke oplyst", true, "$0.0000"},
        UsageCase{olderWithoutKind("gpt-6-luna", 0), "Tekstbehandling · gpt-6-luna",
                  "Tokens ikke oplyst", true, "$0.5000"},
        UsageCase{olderWithoutKind("whisper-1", 3725), "62:05 lyd", "Tokens ikke oplyst", true,
                  "$0.5000"}));

TEST(UsageModelTest, ReadsTheMonthsFiguresAndTheLedgerNewestFirst) {
    testsupport::SessionRig rig;
    const Date now = rig.now;
    // Two entries fall this month and one 40 days back. The ledger lists all three, while the
    // summary counts only this month.
    testsupport::layOut(
        rig, {},
        {usageEntry(now.adding(-60), 0.004, "smart", reported(100, 20, 120)),
         usageEntry(now.adding(-120), 0.006, "transcription"),
         usageEntry(now.adding(-40 * 86400), 1.0, "transcription", reported(1, 1, 2))});
    UsageModel model(rig.session().store());
    // 0.004 + 0.006 = 0.0100 USD, and the 1.0 from 40 days back is left out. Tokens are the smart
    // entry's 120, and the transcription without a usage block is the one unreported call.
    EXPECT_EQ(model.summary().estimate, "$0.0100") << "this month only";
    EXPECT_EQ(model.summary().tokens, "120 tokens");
    EXPECT_EQ(model.summary().tokensNote, "1 kald uden tokenrapport denne måned");
    EXPECT_EQ(model.size(), 3u);
    // The smart entry is 60 seconds old against 120 for the transcription, so newest first puts it
    // at row 0.
    EXPECT_EQ(model.row(0).kind, "Tekstbehandling · gpt-6-luna");
    EXPECT_EQ(model.emptyText(), std::nullopt);
    EXPECT_FALSE(model.refresh());

    // A fresh 60-second transcription becomes the newest row, so refresh reports a change and row
    // 0 reads "1:00 lyd".
    rig.session().store().recordUsage("gpt-transcribe", 60, std::nullopt, "transcription");
    EXPECT_TRUE(model.refresh());
    EXPECT_EQ(model.row(0).kind, "1:00 lyd");
}

TEST(UsageModelTest, AnEmptyLedgerHasNoCallsAndAnEmptyChartOfFourteenDays) {
    testsupport::SessionRig rig;
    UsageModel model(rig.session().store());
    EXPECT_EQ(model.emptyText(), "Ingen gennemførte API-kald endnu.");
    const CostSeries chart = model.chart();
    // Even with no calls, the chart keeps 14 days and counts as empty.
    EXPECT_EQ(chart.days.size(), 14u);
    EXPECT_TRUE(chart.empty);
}

// --- the chart's scale ---

struct SeriesCase {
    std::vector<double> amounts;
    bool empty;
    double top;
};

class CostSeriesTest : public ::testing::TestWithParam<SeriesCase> {};

// Every day gets the same date; only the amounts, and so the scale, matter here.
TEST_P(CostSeriesTest, ScalesToACalmTopAboveTheDearestDay) {
    std::vector<CostChart::Day> days;
    for (double amount : GetParam().amounts)
        days.push_back({Date{0}, amount});
    const CostSeries series = CostSeries::from(days);
    EXPECT_EQ(series.empty, GetParam().empty);
    EXPECT_DOUBLE_EQ(series.top, GetParam().top);
}

// All-zero days, or only a negative amount and NaN, count as empty with top 0. Otherwise the
// expected top is the dearest day raised to 1, 2 or 5 times a power of ten: 0.0068 becomes 0.01,
// 0.00011 becomes 0.0002 and 3.2 becomes 5, while 0.0001 already sits on such a step.
INSTANTIATE_TEST_SUITE_P(
    Series, CostSeriesTest,
    ::testing::Values(SeriesCase{std::vector<double>(14, 0.0), true, 0},
                      SeriesCase{{0, 0.0068, 0.0012}, false, 0.01},
                      SeriesCase{{0.0001}, false, 0.0001}, SeriesCase{{0.00011}, false, 0.0002},
                      SeriesCase{{3.2, 1}, false, 5},
                      SeriesCase{{-1, std::numeric_limits<double>::quiet_NaN()}, true, 0}));

} // namespace
} // namespace kavo
