// PlainText::clean against the literal ICU patterns: realistic replies,
// hostile inputs small enough for the slow patterns, and seeded random text
// over the characters the patterns care about.

#include "service/PlainText.h"
#include "tests/service/ReferencePlainText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kavo {
namespace {

// Builds stress inputs by concatenating piece times times, so repeated(" \n", 1000) is 2000 bytes.
std::string repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// Makes a failing input readable in the assertion message: newline, CR and tab become their
// escapes and other bytes below 0x20 become \x and two hex digits, so \v prints as \x0B.
std::string visible(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20) out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        else out += static_cast<char>(c);
    }
    return out;
}

void expectSameAsReference(const std::string& input) {
    // ASSERT_EQ here returns only from this helper, so callers that must stop after a mismatch
    // check HasFatalFailure themselves.
    ASSERT_EQ(PlainText::clean(input), test::referenceClean(input)) << "input: \"" << visible(input) << '"';
}

// Danish replies in the shapes the cleaner meets: headings, lists, fences, CRLF text, tables,
// HTML, Unicode blanks and half-closed emphasis.
const std::vector<std::string> replies = {
    "# Mødereferat\n\n## Deltagere\n- Anne\n- Bo\n- Carl\n\n## Beslutninger\n1. Budgettet godkendes.\n2. Næste møde: "
    "**16. oktober** kl. 10.30.\n\n> Husk at sende *slides* inden mødet.\n",
    "Her er den redigerede tekst:\n\n```\nHej Maria,\n\nTak for i går. Jeg sender tallene i morgen.\n\nVenlig hilsen\nPeter\n```",
    "**Resumé:** Vi har *tre* muligheder:\r\n\r\n* Option A — billigst\r\n* Option B — hurtigst\r\n* Option C — "
    "`bedst`\r\n\r\nSe [dokumentationen](https://example.com/docs?id=42&x=(1)) for detaljer.\r\n",
    "| Navn | Beløb |\n|------|-------|\n| Husleje | 8.500 kr. |\n| El | 650 kr. |\n\nTotal: __9.150 kr.__",
    "<p>Kære <strong>Jens</strong>,</p>\n<p>Tak for din mail.<br>Jeg vender tilbage.</p>\n<ul>\n<li>Punkt et</li>\n"
    "<li class=\"x\">Punkt to</li>\n</ul>\n<h3>Afslutning</h3>\n<span>Hilsen</span>",
    "Tekst med hårde\u00A0mellemrum\u00A0\nog\u2003em-space \t \nog NEL\u0085her og\u2028linjeskift\u2029slut.\n\n\n\n\nNy del.",
    "  \n\n```python\r\ndef f(x):\r\n    return x * 2  \r\n```\r\n\r\nKald `f(3)` for at få **6**.\r\n  ",
    "Sådan gør du:\n\n1) Åbn appen.\n2) Tryk på *Indstillinger*.\n3) Vælg **Konto** → _Sikkerhed_.\n\n"
    "***Vigtigt:*** skift adgangskode hver 90. dag.",
    "Links: [én](http://a.dk), [to](https://b.dk/sti_med__understreg), [tre](ftp://c.dk), [fire](mailto:d@e.dk), "
    "[fem](https://f.dk/[x]).",
    "3 * 4 = 12, 2*3*4 = 24 og a ** b er potens. *ikke lukket og **heller ikke\n*ny linje*",
    "    ###    Overskrift med blanke\n\t- tab-punkt\n  +  plus-punkt\n\u2022 bullet\n>citat uden blank\n> citat",
    "Første afsnit slutter her.\n\nAndet afsnit\nfortsætter på næste linje.\n\n\nTredje afsnit.\n",
    "\r\r\n```kode\r\r\n\r\n``` \r\nslut",
    "<b>fed</b> <B>ikke</B> <bold>ikke</bold> <i >kursiv</i> <em\tclass=a>e</em> <h1>x</h1> <h7>y</h7> </div> <div",
};

TEST(PlainTextReference, RealisticRepliesMatch) {
    for (const std::string& reply : replies) expectSameAsReference(reply);
}

// Short enough for the literal patterns, long enough that a scan which
// backtracks like them would still give the same answer.
TEST(PlainTextReference, HostileRunsMatch) {
    const std::vector<std::string> inputs = {
        repeated("\t", 2000) + "a",          repeated(" ", 2000) + "\n",
        repeated("\n", 2000),                 repeated(" \n", 1000) + "```",
        repeated("*", 2001) + "a",            repeated("**a", 700) + "\n**",
        repeated("[", 2000) + "]",            repeated("[a](http://", 500),
        repeated("<b ", 700) + ">",           repeated("`", 2001),
        repeated("_", 2001) + "x_",           repeated("1", 2000) + ". x",
        repeated("#", 2000) + " x",           repeated("\r", 1000) + repeated("\n", 1000),
        repeated("*a ", 700) + "*",           repeated("\r\r\n", 700) + "```",
    };
    for (const std::string& input : inputs) expectSameAsReference(input);
}

// A named set of pieces for random text; a piece may be several bytes or a whole marker such as
// "```", so strings are built from markup units rather than single characters.
struct Alphabet {
    const char* name;
    std::vector<std::string> pieces;
};

const std::vector<Alphabet> alphabets = {
    {"markup", {"*", "**", "_", "__", "#", "`", "```", "[", "]", "(", ")", "](http://", "](https://", "://", "<", ">",
                "</", "/", "b", "p", "li", "h1", "h7", "strong", "div", "-", "+", "\u2022", "|", "1", "23", ".", " ",
                "\t", "\n", "\r", "\r\n", "a", "æ", "Ø"}},
    {"blanks", {" ", "\t", "\n", "\r", "\r\n", "\n\n", "\u00A0", "\u2003", "\u2028", "\u2029", "\u0085", "\v", "\f",
                "```", "#", "-", ">", "1.", "*", "x", "`"}},
    {"stars", {"*", "*", "**", " ", "\n", "a", "b", "\u00A0", "_", "__", "\t"}},
    {"everything", {"*", "_", "#", "`", "[", "]", "(", ")", ">", "<", "-", "|", "+", "\u2022", "/", ":", ".", "0", "9",
                    "h", "t", "p", "s", "b", "i", "l", " ", "\t", "\r", "\n", "\u00A0", "\u2028", "\u0085", "\v",
                    "\xFF", "\xE2\x80", "\U0001F600", "é", "x"}},
};

TEST(PlainTextReference, RandomTextMatches) {
    // The fixed seed makes every run draw the same inputs, so a failure can be reproduced.
    std::mt19937 random(20240917);
    for (const Alphabet& alphabet : alphabets) {
        SCOPED_TRACE(alphabet.name);
        std::uniform_int_distribution<std::size_t> piece(0, alphabet.pieces.size() - 1);
        // Each input has 0 to 60 pieces, so the empty string is among the inputs.
        std::uniform_int_distribution<int> length(0, 60);
        for (int i = 0; i < 3000; ++i) {
            std::string input;
            for (int n = length(random); n > 0; --n) input += alphabet.pieces[piece(random)];
            expectSameAsReference(input);
            // Stops at the first mismatch instead of printing up to thousands more.
            if (HasFatalFailure()) return;
        }
    }
}

// Realistic replies cut and spliced at random points, so the markup comes
// in plausible but broken combinations.
TEST(PlainTextReference, SplicedRepliesMatch) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, replies.size() - 1);
    for (int i = 0; i < 3000; ++i) {
        std::string input;
        for (int part = 0; part < 3; ++part) {
            const std::string& reply = replies[pick(random)];
            // Both cut points are drawn from 0 to the reply's size inclusive, so a slice may be
            // empty, whole, or cut through a multi-byte character.
            std::uniform_int_distribution<std::size_t> cut(0, reply.size());
            std::size_t a = cut(random), b = cut(random);
            // Orders the cuts so that b - a cannot wrap around as an unsigned length.
            if (a > b) std::swap(a, b);
            input += reply.substr(a, b - a);
        }
        expectSameAsReference(input);
        if (HasFatalFailure()) return;
    }
}

} // namespace
} // namespace kavo
