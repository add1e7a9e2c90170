/*
 * Checks the JSON form of dictation and usage records: exact key order and spelling on write, Date
 * as a bare number of seconds, absent optionals omitted and read back from missing or null keys,
 * and a DecodingError naming the failing key for bad input. It also covers word counting across
 * Unicode white space, NaN and infinity coming back as 0, and LocalFiles round-tripping a large
 * history while refusing deeply nested JSON.
 */
#include "service/Dictation.h"
#include "service/LocalFiles.h"
#include "service/UsageEntry.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace kavo {
namespace {

// Dereferences the parse result directly, so the lowercase literal must stay a valid UUID; it is
// written back out in uppercase.
const Uuid someID = *Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");

// Sets every field, optionals included, so that encoding shows each key the record can have.
Dictation fullDictation() {
    Dictation d;
    d.id = someID;
    d.date = Date{760000000.25};
    d.text = "Hej verden";
    d.duration = 3.5;
    d.audioFile = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F.m4a";
    d.model = "gpt-transcribe";
    d.language = "da";
    d.app = "Tekstredigering";
    d.failure = "fejl";
    d.inserted = true;
    d.rawText = "hej verden";
    d.processingMode = "smart";
    d.processingFailure = "ingen tekst";
    return d;
}

// The two conversions differ by a fixed 978307200 seconds: 0 maps to 978307200 and 86400 maps to
// 978393600.
TEST(Date, IsSecondsSinceTheStartOf2001) {
    EXPECT_EQ(Date::fromUnixSeconds(978307200).secondsSinceReferenceDate, 0);
    EXPECT_EQ(Date{86400}.unixSeconds(), 978393600);
    EXPECT_EQ(encodeJson(Date{-1.5}), "-1.5");
    EXPECT_EQ(decodeJson<Date>("760000000.125"), Date{760000000.125});
    // An integer such as 12 is accepted as a date, while a quoted ISO string is refused.
    EXPECT_EQ(decodeJson<Date>("12"), Date{12});
    EXPECT_THROW(decodeJson<Date>("\"2024-01-01\""), DecodingError);
    // Fractions survive a round trip exactly.
    Date precise{761234567.123456789};
    EXPECT_EQ(decodeJson<Date>(encodeJson(precise)), precise);
}

TEST(DictationRecord, WritesEveryKeyInOrderWithUpperCaseIdAndNumericDate) {
    const Dictation d = fullDictation();
    EXPECT_EQ(
        encodeJson(d),
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":760000000.25,"text":"Hej verden",)"
        R"("duration":3.5,"audioFile":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F.m4a",)"
        R"("model":"gpt-transcribe","language":"da","app":"Tekstredigering","failure":"fejl",)"
        R"("inserted":true,"rawText":"hej verden","processingMode":"smart",)"
        R"("processingFailure":"ingen tekst"})");
    // Decoding what was just encoded must give back an equal record, field for field.
    EXPECT_EQ(decodeJson<Dictation>(encodeJson(d)), d);
}

TEST(DictationRecord, OmitsAbsentOptionalsAndReadsNullAsAbsent) {
    Dictation d = fullDictation();
    d.audioFile.reset();
    d.failure.reset();
    d.rawText.reset();
    d.processingMode.reset();
    d.processingFailure.reset();
    d.inserted = false;
    const std::string text = encodeJson(d);
    EXPECT_EQ(
        text,
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":760000000.25,"text":"Hej verden",)"
        R"("duration":3.5,"model":"gpt-transcribe","language":"da","app":"Tekstredigering",)"
        R"("inserted":false})");
    // Absent optionals and a false inserted flag must still decode to the same record.
    EXPECT_EQ(decodeJson<Dictation>(text), d);

    // Explicit nulls must read as absent, and an unknown key holding an array must be ignored
    // rather than refused.
    Json withNulls = Json::parse(text);
    for (const char* key :
         {"audioFile", "failure", "rawText", "processingMode", "processingFailure"})
        withNulls[key] = nullptr;
    withNulls["unknownKey"] = {1, 2};
    EXPECT_EQ(decodeValue<Dictation>(withNulls), d);
}

// Each case damages one key of a valid record; the error's path must name that key, and a record
// that decodes anyway is reported by name.
TEST(DictationRecord, RefusesBadInput) {
    const Json good = Json::parse(encodeJson(fullDictation()));
    struct Case {
        const char* name;
        std::function<void(Json&)> damage;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"missing inserted", [](Json& j) { j.erase("inserted"); }, "inserted"},
        {"missing id", [](Json& j) { j.erase("id"); }, "id"},
        {"missing date", [](Json& j) { j.erase("date"); }, "date"},
        {"null text", [](Json& j) { j["text"] = nullptr; }, "text"},
        {"null app", [](Json& j) { j["app"] = nullptr; }, "app"},
        {"date as text", [](Json& j) { j["date"] = "2024-01-01T00:00:00Z"; }, "date"},
        {"id not a UUID", [](Json& j) { j["id"] = "E621E1F8"; }, "id"},
        {"duration as text", [](Json& j) { j["duration"] = "3.5"; }, "duration"},
        {"inserted as number", [](Json& j) { j["inserted"] = 1; }, "inserted"},
        {"audioFile as number", [](Json& j) { j["audioFile"] = 3; }, "audioFile"},
        {"rawText as object", [](Json& j) { j["rawText"] = Json::object(); }, "rawText"},
    };
    for (const auto& c : cases) {
        Json damaged = good;
        c.damage(damaged);
        try {
            decodeValue<Dictation>(damaged);
            ADD_FAILURE() << c.name << " decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.path(), c.path) << c.name;
        }
    }
    // A top-level value of the wrong shape, an array for a record or an object for a list, is
    // refused as well.
    EXPECT_THROW(decodeJson<Dictation>("[]"), DecodingError);
    EXPECT_THROW(decodeJson<std::vector<Dictation>>("{}"), DecodingError);
}

// NBSP, em space and ideographic space all separate words, but commas and hyphens do not, so
// "æble,ø-ål" counts as one.
TEST(DictationRecord, CountsWordsAtEveryKindOfWhiteSpace) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"   \n\t ", 0},
        {"en\nto  tre", 3},
        {"  foran og bagved  ", 3},
        {"no\u00A0break\u2003em\u3000ideographic", 4},
        {"æble,ø-ål", 1},
    };
    for (const auto& [text, words] : cases) {
        Dictation d;
        d.text = text;
        EXPECT_EQ(d.words(), words) << text;
    }
}

UsageEntry fullEntry() {
    UsageEntry e;
    e.id = someID;
    e.date = Date{760000001.5};
    e.model = "gpt-6-luna";
    e.duration = 0;
    // The usage block keeps the token counts, the "tokens" type and a cached count of 400; the
    // unset fourth field is left out of the output.
    e.tokens = TokenUsage{1000, 500, 1500, std::nullopt, "tokens", TokenInputDetails{400}};
    e.estimatedUSD = 0.000314;
    e.costBasis = "Tekstbehandling · API-tokens";
    e.kind = "smart";
    return e;
}

TEST(UsageEntryRecord, WritesEveryKeyInOrderWithTheUsageBlockAsReceived) {
    const UsageEntry e = fullEntry();
    // Token fields are written in the snake_case keys of the usage block, and a whole-number
    // duration is written as "0.0".
    EXPECT_EQ(
        encodeJson(e),
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":760000001.5,"model":"gpt-6-luna",)"
        R"("duration":0.0,"tokens":{"input_tokens":1000,"output_tokens":500,"total_tokens":1500,)"
        R"("type":"tokens","input_tokens_details":{"cached_tokens":400}},"estimatedUSD":0.000314,)"
        R"("costBasis":"Tekstbehandling · API-tokens","kind":"smart"})");
    EXPECT_EQ(decodeJson<UsageEntry>(encodeJson(e)), e);
}

// kind and tokens may be missing or null, but each of the six keys erased below is required.
TEST(UsageEntryRecord, LoadsWithoutKindAndTokensButNotWithoutCostBasis) {
    const std::string minimal =
        R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","date":1,"model":"m","duration":2,)"
        R"("estimatedUSD":0,"costBasis":"Lydvarighed","tokens":null})";
    UsageEntry e = decodeJson<UsageEntry>(minimal);
    EXPECT_EQ(e.id, someID);
    EXPECT_FALSE(e.tokens);
    EXPECT_FALSE(e.kind);
    // Re-encoding writes the id in uppercase, integers with ".0", and leaves out the null tokens
    // and missing kind.
    EXPECT_EQ(encodeJson(e),
              R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":1.0,"model":"m",)"
              R"("duration":2.0,"estimatedUSD":0.0,"costBasis":"Lydvarighed"})");

    for (const char* key : {"costBasis", "estimatedUSD", "model", "duration", "date", "id"}) {
        Json damaged = Json::parse(minimal);
        damaged.erase(key);
        EXPECT_THROW(decodeValue<UsageEntry>(damaged), DecodingError) << key;
    }
    Json wrongTokens = Json::parse(minimal);
    // A tokens block with a count of the wrong type makes the whole entry fail, not just its
    // tokens.
    wrongTokens["tokens"] = {{"input_tokens", "many"}};
    EXPECT_THROW(decodeValue<UsageEntry>(wrongTokens), DecodingError);
}

// JSON cannot hold NaN or infinity; writing one as null would make the next
// load fail on a required field.
TEST(Records, NonFiniteNumbersAreWrittenSoTheFileStillLoads) {
    Dictation d = fullDictation();
    d.duration = std::numeric_limits<double>::quiet_NaN();
    d.date = Date{std::numeric_limits<double>::infinity()};
    // NaN and infinity must come back as 0 on load, both for the dictation's duration and date and
    // for the entry's price and duration.
    Dictation back = decodeJson<Dictation>(encodeJson(d));
    EXPECT_EQ(back.duration, 0);
    EXPECT_EQ(back.date, Date{0});

    UsageEntry e = fullEntry();
    e.estimatedUSD = std::numeric_limits<double>::infinity();
    e.duration = std::numeric_limits<double>::quiet_NaN();
    UsageEntry backEntry = decodeJson<UsageEntry>(encodeJson(e));
    EXPECT_EQ(backEntry.estimatedUSD, 0);
    EXPECT_EQ(backEntry.duration, 0);
}

TEST(Records, LargeFilesRoundTripAndDeepNestingIsRefused) {
    testsupport::TempFolder temp;
    LocalFiles files(temp.path());
    // Twenty thousand copies, each with a fresh id and its index as the date, make a file large
    // enough to exercise the write and read paths on real volume.
    std::vector<Dictation> history(20000, fullDictation());
    for (std::size_t i = 0; i < history.size(); ++i) {
        history[i].id = Uuid::random();
        history[i].date = Date{static_cast<double>(i)};
    }
    files.write(history, "history.json");
    // The empty list given to read is never what comes back here, since the file exists and must
    // decode to an equal history.
    EXPECT_EQ(files.read<std::vector<Dictation>>("history.json", {}), history);

    // A million nested arrays: refused as a decoding error, no stack overflow.
    std::string nested(1'000'000, '[');
    nested += std::string(1'000'000, ']');
    // The nested arrays are written straight into the data folder under the usage file name,
    // bypassing LocalFiles::write.
    testsupport::writeFile(files.dataFolder() / "usage.json", nested);
    EXPECT_THROW(files.read<std::vector<UsageEntry>>("usage.json", {}), DecodingError);
}

} // namespace
} // namespace kavo
