#include "core/Json.h"

#include "core/Gesture.h"
#include "core/Uuid.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

// A small record with one field of each kind the helpers handle.
struct Sample {
    std::uint16_t code = 0;
    std::optional<std::string> name;
    std::vector<bool> flags;

    friend bool operator==(const Sample&, const Sample&) = default;
};

void from_json(const ParsedJson& j, Sample& s) {
    s.code = required<std::uint16_t>(j, "code");
    s.name = optional<std::string>(j, "name");
    s.flags = required<std::vector<bool>>(j, "flags");
}

void to_json(Json& j, const Sample& s) {
    j = Json::object();
    j["code"] = s.code;
    putOptional(j, "name", s.name);
    j["flags"] = s.flags;
}

struct Outer {
    std::vector<Sample> items;
};

void from_json(const ParsedJson& j, Outer& o) {
    o.items = required<std::vector<Sample>>(j, "items");
}

TEST(Json, RoundTripWritesKeysInFieldOrderAndOmitsAbsentOptionals) {
    EXPECT_EQ(encodeJson(Sample{7, std::nullopt, {true}}), R"({"code":7,"flags":[true]})");
    EXPECT_EQ(encodeJson(Sample{7, "x", {}}), R"({"code":7,"name":"x","flags":[]})");
    Sample s{65535, "ø", {false, true}};
    EXPECT_EQ(decodeJson<Sample>(encodeJson(s)), s);
}

TEST(Json, RefusesBadInputNamingTheKey) {
    struct Case {
        const char* text;
        const char* path;
    };
    const std::vector<Case> cases = {
        {R"({"flags":[]})", "code"},                    // missing required key
        {R"({"code":null,"flags":[]})", "code"},        // null where required
        {R"({"code":65536,"flags":[]})", "code"},       // does not fit 16 bits
        {R"({"code":-1,"flags":[]})", "code"},          // negative into unsigned
        {R"({"code":1.5,"flags":[]})", "code"},         // a fraction
        {R"({"code":"1","flags":[]})", "code"},         // wrong type
        {R"({"code":1,"name":3,"flags":[]})", "name"},  // optional, wrong type
        {R"({"code":1,"flags":[true,0]})", "flags[1]"}, // element of wrong type
        {R"({"code":1,"flags":{}})", "flags"},          // object for array
        {R"([1])", ""},                                 // not an object
        {R"({"code":1,"flags":[)", ""},                 // not JSON
    };
    for (const auto& c : cases) {
        try {
            decodeJson<Sample>(c.text);
            ADD_FAILURE() << c.text << " decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.path(), c.path) << c.text << ": " << e.what();
        }
    }
}

TEST(Json, AcceptsWholeFloatsNullOptionalsAndExtraKeys) {
    auto s = decodeJson<Sample>(R"({"code":3.0,"name":null,"flags":[],"extra":{"a":1}})");
    EXPECT_EQ(s, (Sample{3, std::nullopt, {}}));
}

TEST(Json, DecodesAnObjectOfManyMembersInLinearTime) {
    // Objects used to be parsed into a vector searched on every insert:
    // 128,000 members took 20 s, so these 400,000 would outlast the test's
    // time-out. Parsed into a map they take a fraction of a second.
    constexpr int members = 400000;
    std::string text = R"({"code":9,"flags":[])";
    text.reserve(static_cast<std::size_t>(members) * 14);
    for (int i = 0; i < members; ++i)
        text += ",\"m" + std::to_string(i) + "\":0";
    text += "}";
    EXPECT_EQ(decodeJson<Sample>(text), (Sample{9, std::nullopt, {}}));
}

TEST(Json, NestedFailureNamesTheFullPath) {
    try {
        decodeJson<Outer>(R"({"items":[{"code":1,"flags":[]},{"code":1e9,"flags":[]}]})");
        FAIL();
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.path(), "items[1].code");
        EXPECT_NE(std::string(e.what()).find("items[1].code"), std::string::npos);
    }
}

TEST(Json, QuotesAtMostSixtyCharactersOfAValueFromTheData) {
    // "å" is two bytes: the cut must fall between characters, not bytes.
    const std::string longValue = std::string(59, 'x') + "åå" + std::string(100000, 'y');
    struct Case {
        const char* name;
        std::function<void()> decode;
        std::string quotedText;
    };
    const std::vector<Case> cases = {
        {"unknown enumeration value", [&] { decodeValue<Gesture>(Json(longValue)); },
         "\"" + std::string(59, 'x') + "å…\""},
        {"not a UUID", [&] { decodeValue<Uuid>(Json(longValue)); },
         "\"" + std::string(59, 'x') + "å…\""},
        {"short value whole", [] { decodeValue<Gesture>(Json("wiggle")); }, "\"wiggle\""},
        {"exactly sixty whole", [] { decodeValue<Gesture>(Json(std::string(60, 'z'))); },
         "\"" + std::string(60, 'z') + "\""},
    };
    for (const auto& c : cases) {
        try {
            c.decode();
            ADD_FAILURE() << c.name << " decoded";
        } catch (const DecodingError& e) {
            EXPECT_NE(e.problem().find(c.quotedText), std::string::npos)
                << c.name << ": " << e.what();
            EXPECT_LT(std::string(e.what()).size(), 200u) << c.name;
        }
    }
}

TEST(Json, IntegerRangesPerFieldType) {
    EXPECT_EQ(decodeValue<std::int32_t>(Json(-5)), -5);
    EXPECT_THROW(decodeValue<std::int32_t>(Json(std::int64_t{1} << 40)), DecodingError);
    EXPECT_EQ(decodeValue<std::uint64_t>(Json(std::uint64_t{1} << 63)), std::uint64_t{1} << 63);
    EXPECT_THROW(decodeValue<std::uint64_t>(Json(-1)), DecodingError);
    EXPECT_THROW(decodeValue<bool>(Json(1)), DecodingError);
    EXPECT_DOUBLE_EQ(decodeValue<double>(Json(2)), 2.0);
}

TEST(Json, WholeFloatsAtTheEdgeOfA64BitField) {
    // The largest 64-bit values round up to a power of two as doubles; that
    // power no longer fits and must be refused, not converted.
    EXPECT_THROW(decodeValue<std::uint64_t>(Json::parse("18446744073709551615.0")), DecodingError);
    EXPECT_THROW(decodeValue<std::uint64_t>(Json::parse("1.8446744073709552e19")), DecodingError);
    EXPECT_EQ(decodeValue<std::uint64_t>(Json::parse("1.8446744073709550e19")),
              18446744073709549568u);
    EXPECT_THROW(decodeValue<std::int64_t>(Json::parse("9223372036854775807.0")), DecodingError);
    EXPECT_EQ(decodeValue<std::int64_t>(Json::parse("-9223372036854775808.0")),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(decodeValue<std::int64_t>(Json::parse("9.2233720368547748e18")), 9223372036854774784);
    EXPECT_THROW(decodeValue<std::uint16_t>(Json::parse("65536.0")), DecodingError);
    EXPECT_EQ(decodeValue<std::uint16_t>(Json::parse("65535.0")), 65535);
}

} // namespace
} // namespace kavo
