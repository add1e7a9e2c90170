/*
 * Pins PlainText::clean to hand-written expected outputs, grouped into markdown prefixes and
 * emphasis, code fences, links and HTML tags, and line breaks, plus one full reply and one
 * ill-formed UTF-8 input. Each Case pairs an input with its exact expected string, and the
 * parameterised suite runs GivesPlainProse once for each Case.
 */
#include "service/PlainText.h"

#include <gtest/gtest.h>

#include <string>

namespace kavo {
namespace {

struct Case {
    const char* input;
    const char* expected;
};

// Lets gtest print a failing parameter as its quoted input rather than as raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class PlainTextClean : public testing::TestWithParam<Case> {};

TEST_P(PlainTextClean, GivesPlainProse) {
    EXPECT_EQ(PlainText::clean(GetParam().input), GetParam().expected);
}

// The "16. oktober" case shows that the list-number rule needs only digits, a dot and a blank at a
// line start, so a leading date loses its day.
INSTANTIATE_TEST_SUITE_P(Markdown, PlainTextClean, testing::Values(
    Case{"**Vigtigt** møde i morgen", "Vigtigt møde i morgen"},
    Case{"__Vigtigt__ møde", "Vigtigt møde"},
    Case{"**ikke\nfed**", "**ikke fed**"},                      // bold stops at a line break
    Case{"*kursiv* og `kode`", "kursiv og kode"},
    Case{"3 * 4 * 5", "3 * 4 * 5"},                              // stars between blanks are arithmetic
    Case{"**fed** og *kursiv*", "fed og kursiv"},
    Case{"- æbler\n- pærer", "æbler pærer"},
    Case{"* et\n+ to\n\u2022 tre", "et to tre"},
    Case{"1. først\n2) så", "først så"},
    Case{"16. oktober kl. 10", "oktober kl. 10"},                // a date at a line start reads as a list number
    Case{"# Overskrift\nTekst", "Overskrift Tekst"},
    Case{"###### seks", "seks"},
    Case{"####### syv", "####### syv"},
    Case{"#ingen blank", "#ingen blank"},
    Case{"> citat\n>> ikke", "citat >> ikke"},
    Case{"-ingen blank", "-ingen blank"}));

INSTANTIATE_TEST_SUITE_P(CodeFences, PlainTextClean, testing::Values(
    Case{"```python\nprint(1)\nx = 2\n```", "print(1) x = 2"},
    Case{"Før\n\n   ```\nkode\n```\n\nEfter", "Før\n\nkode\n\nEfter"},
    Case{"tekst ``` midt i", "tekst ``` midt i"}));

// Only http and https targets are rewritten as "text (url)", and only lowercase tags from a fixed
// list are removed, so span, br and uppercase tags stay.
INSTANTIATE_TEST_SUITE_P(LinksAndTags, PlainTextClean, testing::Values(
    Case{"Se [Kavo](https://kavo.dk) nu", "Se Kavo (https://kavo.dk) nu"},
    Case{"[side](http://a.dk/x?y=1)", "side (http://a.dk/x?y=1)"},
    Case{"[fil](ftp://a.dk)", "[fil](ftp://a.dk)"},
    Case{"[mail](mailto:a@b.dk)", "[mail](mailto:a@b.dk)"},
    Case{"<p>Hej</p> <span>der</span>", "Hej <span>der</span>"},
    Case{"<h2 class=\"x\">Titel</h2>", "Titel"},
    Case{"<li>en</li><br><b>to</b>", "en<br>to"},
    Case{"<STRONG>stor</STRONG>", "<STRONG>stor</STRONG>"}));

// A single line end becomes a space and runs of three or more become one blank line; the NBSP case
// shows that only spaces and tabs before a line end are dropped.
INSTANTIATE_TEST_SUITE_P(LineBreaks, PlainTextClean, testing::Values(
    Case{"Første afsnit.\n\n\n\nAndet afsnit.", "Første afsnit.\n\nAndet afsnit."},
    Case{"Første.\n\nAndet.", "Første.\n\nAndet."},
    Case{"Linje\r\nto\r\n\r\ntre", "Linje to\n\ntre"},
    Case{"a  \t\nb", "a b"},
    Case{"a \u00A0\nb", "a \u00A0 b"},                         // only blanks and tabs go before a line end
    Case{"\u00A0 \n tekst\u2003\n", "tekst"},
    Case{"", ""},
    Case{" \n\t ", ""}));

// Traced: CRLF becomes LF, the heading marker and bullets go, the two bullet lines join with a
// space, the link gains its URL in parentheses, the fence lines vanish, and the final newline is
// trimmed.
TEST(PlainText, CleansATypicalModelReply) {
    const char* reply =
        "## Referat\r\n"
        "\r\n"
        "Mødet handlede om **budgettet** for *2025*.\r\n"
        "\r\n"
        "- Udgifter stiger med 25 %\r\n"
        "- Se [rapporten](https://example.dk/rapport)\r\n"
        "\r\n"
        "```text\r\n"
        "total = 1.500 kr.\r\n"
        "```\r\n";
    EXPECT_EQ(PlainText::clean(reply),
              "Referat\n\n"
              "Mødet handlede om budgettet for 2025.\n\n"
              "Udgifter stiger med 25 % Se rapporten (https://example.dk/rapport)\n\n"
              "total = 1.500 kr.");
}

TEST(PlainText, TurnsIllFormedUtf8IntoReplacementCharacters) {
    // The literal is split after \xFF so that the hex escape does not also take the following 'b';
    // each ill-formed sequence, including the truncated \xE2\x80, becomes one U+FFFD.
    EXPECT_EQ(PlainText::clean("a\xFF" "b \xE2\x80"), "a\uFFFDb \uFFFD");
}

} // namespace
} // namespace kavo
