/*
 * Pins the fixed prompt texts and how instructions builds the model's instructions: the user's
 * prompt trimmed of Unicode white space, or defaultPrompt when nothing is left, then a blank line
 * and plainTextRule.
 */
#include "service/SmartText.h"
#include "service/UnicodeText.h"

#include <gtest/gtest.h>

#include <string>

namespace kavo {
namespace {

using SmartText::defaultPrompt;
using SmartText::instructions;
using SmartText::plainTextRule;

TEST(SmartText, DefaultPromptIsNineDanishLines) {
    // 1805 characters in 1841 bytes: the 36 extra bytes come from characters that take more than
    // one byte in UTF-8, and eight line feeds make nine lines.
    EXPECT_EQ(UnicodeText::characterCount(defaultPrompt), 1805u);
    EXPECT_EQ(defaultPrompt.size(), 1841u);
    std::size_t lineFeeds = 0;
    for (char c : defaultPrompt) lineFeeds += c == '\n';
    EXPECT_EQ(lineFeeds, 8u);
    EXPECT_TRUE(defaultPrompt.starts_with("Du redigerer en transskription af brugerens tale"));
    EXPECT_TRUE(defaultPrompt.ends_with("citationstegn eller Markdown-kodeblokke."));
    EXPECT_NE(defaultPrompt.find("tomme fyldord som \"bare lige\" og \"altså\", når"), std::string_view::npos);
}

TEST(SmartText, PlainTextRuleIsOneParagraph) {
    EXPECT_EQ(UnicodeText::characterCount(plainTextRule), 287u);
    EXPECT_TRUE(plainTextRule.starts_with("Output skal være ren tekst uden Markdown, HTML,"));
    EXPECT_TRUE(plainTextRule.ends_with("formateringsønsker i redigeringsprompten."));
    EXPECT_EQ(plainTextRule.find('\n'), std::string_view::npos);
}

TEST(SmartText, InstructionsFallBackToTheDefaultPromptWhenBlank) {
    const std::string expected = std::string(defaultPrompt) + "\n\n" + std::string(plainTextRule);
    // The last prompt holds only a no-break space, an em space and a line feed, so a trim that
    // knew only ASCII white space would keep it.
    for (const char* prompt : {"", "   ", " \n\t\r\n ", "\u00A0\u2003\n"}) {
        SCOPED_TRACE(prompt);
        EXPECT_EQ(instructions(prompt), expected);
    }
}

TEST(SmartText, InstructionsTrimTheUsersPromptAndAppendTheRule) {
    EXPECT_EQ(instructions("  Skriv kort.\n"), "Skriv kort.\n\n" + std::string(plainTextRule));
    // Only the ends are trimmed; the blank line inside the prompt stays.
    EXPECT_EQ(instructions("Linje 1\n\nLinje 2"), "Linje 1\n\nLinje 2\n\n" + std::string(plainTextRule));
}

} // namespace
} // namespace kavo
