/*
 * Builds the expected answer for PlainText tests by running the literal regular-expression steps
 * with ICU. UTF-8 input becomes a UnicodeString, CRLF pairs become LF, each pattern in steps is
 * applied in order with replaceAll to the previous result, and the text is turned back into UTF-8
 * and trimmed. The patterns are compiled once and looked up by the same index as steps.
 */
#include "tests/service/ReferencePlainText.h"

#include "service/UnicodeText.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kavo::test {

namespace {

struct Step {
    const char* pattern;
    const char* replacement;
};

// Every character between the parentheses of each raw string is part of the
// pattern.
const Step steps[] = {
    {R"((?m)^\s*```[^\n]*$)", ""},
    {R"((?m)^[ \t]*(?:#{1,6}[ \t]+|[-*+•][ \t]+|[0-9]+[.)][ \t]+|>[ \t]+))", ""},
    {R"(\*\*([^\n]+?)\*\*)", "$1"},
    {R"(__([^\n]+?)__)", "$1"},
    {R"((?<!\*)\*(\S(?:[^*\n]*?\S)?)\*(?!\*))", "$1"},
    {R"(`([^`\n]+)`)", "$1"},
    {R"(\[([^]\n]+)\]\((https?://[^)]+)\))", "$1 ($2)"},
    {R"(</?(?:strong|b|em|i|p|div|ul|ol|li|h[1-6])(?:[ \t]+[^>]*)?>)", ""},
    {R"([ \t]+\n)", "\n"},
    {R"((?<!\n)\n(?!\n))", " "},
    {R"(\n{3,})", "\n\n"},
};

icu::UnicodeString unicode(const char* utf8) { return icu::UnicodeString::fromUTF8(utf8); }

// Compiled once; compiling eleven patterns per call would dominate the
// thousands of comparisons the tests make.
const std::vector<std::unique_ptr<icu::RegexPattern>>& compiledPatterns() {
    static const auto patterns = [] {
        std::vector<std::unique_ptr<icu::RegexPattern>> compiled;
        for (const Step& step : steps) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError error{};
            compiled.emplace_back(icu::RegexPattern::compile(unicode(step.pattern), error, status));
            // A pattern ICU cannot compile throws here, at the first call, naming the pattern and
            // ICU's error.
            if (U_FAILURE(status))
                throw std::runtime_error(std::string("ICU rejects ") + step.pattern + ": " + u_errorName(status));
        }
        return compiled;
    }();
    return patterns;
}

} // namespace

std::string referenceClean(std::string_view text) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Only CRLF pairs are joined; a lone CR stays and is not treated as a line end by the later
    // steps.
    s.findAndReplace(unicode("\r\n"), unicode("\n"));
    const auto& patterns = compiledPatterns();
    // Order matters: bold runs before the single-star step so "**" is not read as two italics, and
    // trailing blanks go before lone newlines become spaces, so "a \t\nb" gives "a b".
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(patterns[i]->matcher(s, status));
        icu::UnicodeString replaced;
        if (U_SUCCESS(status)) replaced = matcher->replaceAll(unicode(steps[i].replacement), status);
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("ICU failed on ") + steps[i].pattern + ": " + u_errorName(status));
        // The matcher refers to s, so it is released before s is overwritten.
        matcher.reset();
        s = replaced;
    }
    std::string utf8;
    s.toUTF8String(utf8);
    // Trimming last removes blanks left where fences or prefixes stood at the ends, as in " \n\t "
    // giving "".
    return UnicodeText::trimmed(utf8);
}

} // namespace kavo::test
