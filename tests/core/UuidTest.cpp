/*
 * Checks Uuid generation, parsing and JSON form: random values are version 4, upper case and
 * distinct, parsing takes either case but only the hyphenated 36-character shape, and JSON carries
 * the upper-case string.
 */
#include "core/Uuid.h"

#include <gtest/gtest.h>

#include <set>

namespace kavo {
namespace {

TEST(Uuid, RandomIsVersion4InUpperCaseCanonicalForm) {
    std::set<Uuid> seen;
    for (int i = 0; i < 200; ++i) {
        Uuid uuid = Uuid::random();
        std::string text = uuid.uuidString();
        ASSERT_EQ(text.size(), 36u);
        // Index 14 holds the version digit.
        EXPECT_EQ(text[14], '4') << text;
        // Index 19 holds the variant, one of 8, 9, A or B.
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
        for (char c : text) EXPECT_TRUE(c == '-' || std::isdigit(c) || (c >= 'A' && c <= 'F'));
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Uuid, ParsesEitherCaseAndRefusesOtherShapes) {
    auto upper = Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    auto lower = Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(*upper, *lower);
    EXPECT_EQ(lower->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // Rejected: empty, no hyphens, one digit short, a non-hex digit, a wrong separator and braces.
    for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                            "G621E1F8-C36C-495A-93FC-0C247A3E6E5F", "E621E1F8-C36C-495A-93FC+0C247A3E6E5F",
                            "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}"})
        EXPECT_FALSE(Uuid::fromString(bad)) << bad;
}

TEST(Uuid, JsonIsTheUpperCaseString) {
    Uuid uuid = *Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    EXPECT_EQ(Json(uuid), Json("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    EXPECT_EQ(decodeValue<Uuid>(Json("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")), uuid);
    // Both a malformed string and a non-string throw.
    EXPECT_THROW(decodeValue<Uuid>(Json("not-a-uuid")), DecodingError);
    EXPECT_THROW(decodeValue<Uuid>(Json(42)), DecodingError);
}

} // namespace
} // namespace kavo
