// PlainText::clean on any reply: what it promises of its result.

#include "service/PlainText.h"
#include "tests/fuzz/FuzzChecks.h"

#include <unicode/uchar.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavo;
    const std::string out = PlainText::clean(fuzz::asText(data, size));
    // Ill-formed input becomes U+FFFD, so the result is UTF-8 whatever came in.
    if (!fuzz::isWellFormedUtf8(out)) fuzz::finding("result is not UTF-8", out);
    // An empty result has no first or last character to test and counts as trimmed.
    if (out.empty()) return 0;

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out.data());
    const auto length = static_cast<std::int32_t>(out.size());
    UChar32 first;
    UChar32 last;
    std::int32_t at = 0;
    // Decode the first code point forward from 0 and the last one backward from the end. The
    // result is well-formed here, so neither can come out negative.
    U8_NEXT(bytes, at, length, first);
    at = length;
    U8_PREV(bytes, 0, at, last);
    if (u_isUWhiteSpace(first) || u_isUWhiteSpace(last))
        fuzz::finding("result is not trimmed", out);

    // Visits every line feed in turn. A space or tab just before one is an untrimmed line end, and
    // three line feeds in a row make two empty lines.
    for (std::size_t i = out.find('\n'); i != std::string::npos; i = out.find('\n', i + 1)) {
        if (i > 0 && (out[i - 1] == ' ' || out[i - 1] == '\t'))
            fuzz::finding("blank before a line feed", out);
        if (out.compare(i, 3, "\n\n\n") == 0)
            fuzz::finding("more than one empty line in a row", out);
    }
    return 0;
}
