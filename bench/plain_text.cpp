// PlainText::clean on a long Markdown-heavy reply (target: under 5 ms for
// 100 KB) and on 1 MB of hostile input built from the runs that make the
// original regular expressions backtrack (target: under 100 ms).

#include "service/PlainText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char* const reply =
    "## Mødereferat 16. oktober\r\n"
    "\r\n"
    "**Deltagere:** Anne, Bo og *Carl*.\r\n"
    "\r\n"
    "### Beslutninger\r\n"
    "1. Budgettet på __1.500 kr.__ godkendes.\r\n"
    "2) Næste møde holdes kl. 10.30.\r\n"
    "- Se [rapporten](https://example.dk/rapport?år=2025) og `bilag.pdf`.\r\n"
    "* Udgifterne stiger med 25 % \t \r\n"
    "\u2022 Husk 3 * 4 * 5 i regnearket.\r\n"
    "> Citat fra <strong>direktøren</strong>: <em>\"Godt arbejde\"</em>.\r\n"
    "\r\n"
    "| Post | Beløb |\r\n"
    "|------|-------|\r\n"
    "| Husleje | 8.500 kr. |\r\n"
    "\r\n"
    "```text\r\n"
    "total = 10.000 kr.\r\n"
    "```\r\n"
    "<p class=\"note\">Sidste afsnit\u00A0med hårde mellemrum og æøå.</p>\r\n"
    "\r\n\r\n\r\n";

// Appends whole copies of piece until the text reaches at least size, so it can run past size by
// up to piece.size() - 1 bytes; reserving that much up front means the string never regrows. An
// empty piece would never reach size and loop forever. Example: the 13-byte openLinks piece needs
// 80660 copies, giving 1048580 bytes.
std::string filled(const std::string& piece, std::size_t size) {
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size) text += piece;
    return text;
}

// The text is built once, outside the timed loop, so only clean is measured; 100 KB holds about
// 200 copies of the reply.
void cleanMarkdown100KB(benchmark::State& state) {
    const std::string text = filled(reply, 100 * 1024);
    for (auto _ : state) benchmark::DoNotOptimize(kavo::PlainText::clean(text));
    // Bytes are counted per iteration, so the library prints throughput beside the time per call.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(cleanMarkdown100KB)->Unit(benchmark::kMillisecond);

// Each hostile input is one long run, closed by a character that makes the
// pattern fail only at the very end.
void cleanHostile1MB(benchmark::State& state, std::string piece, std::string tail) {
    // The tail goes after the filler, so it is the last character the patterns meet. Example: the
    // 20-byte mixed piece needs 52429 copies (1048580 bytes), and the "x" makes 1048581.
    const std::string text = filled(piece, 1024 * 1024) + tail;
    for (auto _ : state) benchmark::DoNotOptimize(kavo::PlainText::clean(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(cleanHostile1MB, tabs, std::string("\t"), std::string("a"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cleanHostile1MB, blanks, std::string(" "), std::string("a"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cleanHostile1MB, lineFeeds, std::string("\n"), std::string("a"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cleanHostile1MB, blankLines, std::string(" \n"), std::string("a"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cleanHostile1MB, stars, std::string("*"), std::string("a"))->Unit(benchmark::kMillisecond);
// An empty tail leaves the last opened construct unclosed, so a match only fails once the input
// runs out.
BENCHMARK_CAPTURE(cleanHostile1MB, openBold, std::string("**a "), std::string(""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cleanHostile1MB, brackets, std::string("["), std::string("]"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cleanHostile1MB, openLinks, std::string("[a](http://x "), std::string(""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cleanHostile1MB, openTags, std::string("<b "), std::string(""))->Unit(benchmark::kMillisecond);
// Here the tail is a line feed, which ends the run of open code spans.
BENCHMARK_CAPTURE(cleanHostile1MB, backticks, std::string("`a"), std::string("\n"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cleanHostile1MB, mixed, std::string("\t \t  \n\n\n**[<b *`__ \t"), std::string("x"))
    ->Unit(benchmark::kMillisecond);

} // namespace
