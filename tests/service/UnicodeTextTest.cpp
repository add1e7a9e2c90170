/*
 * Pins the text helpers' Unicode rules: trimming by the Unicode White_Space property, counting
 * grapheme clusters instead of bytes or code points, counting words between any white space, and
 * checking UTF-8.
 */
#include "service/UnicodeText.h"

#include <gtest/gtest.h>

#include <string>

namespace kavo {
namespace {

using namespace UnicodeText;

TEST(UnicodeText, TrimsEveryUnicodeWhiteSpaceAtBothEnds) {
    EXPECT_EQ(trimmed(" \t\n sk-abc\r\n"), "sk-abc");
    // No-break, em and ideographic spaces, the line separator and next line all count as white
    // space.
    EXPECT_EQ(trimmed("\u00A0\u2003\u3000x y\u2028\u0085"), "x y");
    EXPECT_EQ(trimmed(" \n\t "), "");
    EXPECT_EQ(trimmed(""), "");
    EXPECT_EQ(trimmed("\u200Bx"), "\u200Bx") << "a zero-width space is not white space";
}

TEST(UnicodeText, CountsUserPerceivedCharacters) {
    EXPECT_EQ(characterCount(""), 0u);
    EXPECT_EQ(characterCount("abc"), 3u);
    EXPECT_EQ(characterCount("e\u0301"), 1u);          // e + combining acute
    // Two regional indicator code points make one flag, and so one character.
    EXPECT_EQ(characterCount("\U0001F1E9\U0001F1F0"), 1u); // flag of Denmark
    EXPECT_EQ(characterCount("\r\n"), 1u);
    EXPECT_EQ(characterCount("æøå"), 3u);
}

TEST(UnicodeText, CountsWordsBetweenWhiteSpace) {
    EXPECT_EQ(wordCount(""), 0u);
    EXPECT_EQ(wordCount("en\n  to tre"), 3u);
    EXPECT_EQ(wordCount("  én\u00A0to\u2003tre  "), 3u);
    EXPECT_EQ(wordCount(" \n "), 0u);
    EXPECT_TRUE(containsWhiteSpace("sk-ab c"));
    EXPECT_TRUE(containsWhiteSpace("sk-ab\u00A0c"));
    EXPECT_FALSE(containsWhiteSpace("sk-abc"));
}

TEST(UnicodeText, RecognisesWellFormedUtf8) {
    EXPECT_TRUE(isValidUtf8("sk-æøå"));
    EXPECT_FALSE(isValidUtf8(std::string("sk-\xC3", 4)));
    // An encoded UTF-16 surrogate is refused even though its bytes have the shape of a three-byte
    // sequence.
    EXPECT_FALSE(isValidUtf8(std::string("\xED\xA0\x80", 3))); // a surrogate
}

} // namespace
} // namespace kavo
