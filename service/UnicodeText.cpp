/*
 * Implements the UTF-8 text helpers on top of ICU. Most of them walk the bytes one code point at a
 * time through forEachCodePoint, whose callback returns false to stop the walk early.
 * characterCount instead converts the text to an ICU string and counts grapheme boundaries.
 * isValidUtf8 decodes on its own so that it can see ill-formed bytes, which the other walks read
 * as U+FFFD.
 */
#include "service/UnicodeText.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace kavo::UnicodeText {

namespace {

// ICU indexes text with 32-bit integers; longer text is refused rather than
// read past its end.
int32_t icuLength(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("text is too long to process (2 GiB or more)");
    return static_cast<int32_t>(text.size());
}

// Calls f(codePoint, start, end) for each code point; ill-formed bytes come
// through as U+FFFD, one per maximal bad sequence, as ICU decodes them.
template <class F> void forEachCodePoint(std::string_view text, F f) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = icuLength(text);
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        // The macro moves i past the code point or the whole bad sequence, so the loop always
        // advances and start to i covers exactly the bytes consumed.
        U8_NEXT_OR_FFFD(s, i, length, c);
        if (!f(static_cast<char32_t>(c), static_cast<std::size_t>(start),
               static_cast<std::size_t>(i)))
            return;
    }
}

} // namespace

bool isWhiteSpace(char32_t c) {
    // ASCII white space is the blank plus tab through carriage return (9 to 13); anything from
    // 0x80 up goes to ICU's White_Space property.
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

std::u32string toCodePoints(std::string_view text) {
    std::u32string codePoints;
    codePoints.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c, std::size_t, std::size_t) {
        codePoints.push_back(c);
        return true;
    });
    return codePoints;
}

std::string fromCodePoints(std::u32string_view codePoints) {
    std::string utf8;
    utf8.reserve(codePoints.size());
    // Each code point takes 1 to U8_MAX_LENGTH bytes, so reserving one byte per code point is only
    // a lower bound.
    for (char32_t c : codePoints) {
        uint8_t bytes[U8_MAX_LENGTH];
        int32_t length = 0;
        U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(c));
        utf8.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    }
    return utf8;
}

std::string trimmed(std::string_view text) {
    std::size_t first = text.size();
    std::size_t last = 0;
    // `first` stays at text.size() until a non-space appears, and `last` moves to the end of each
    // later non-space; "  hi \n" gives first 2, last 4 and so "hi".
    forEachCodePoint(text, [&](char32_t c, std::size_t start, std::size_t end) {
        if (!isWhiteSpace(c)) {
            if (first == text.size()) first = start;
            last = end;
        }
        return true;
    });
    // Empty or all-white-space text never moves `first`, so it returns an empty string.
    if (first == text.size()) return {};
    return std::string(text.substr(first, last - first));
}

std::size_t characterCount(std::string_view text) {
    if (text.empty()) return 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // A failure to create the break iterator gives 0 rather than throwing.
    if (U_FAILURE(status)) return 0;
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), icuLength(text)));
    it->setText(unicode);
    std::size_t count = 0;
    it->first();
    // Each next() after first() reaches one more boundary, so the count is one per grapheme
    // cluster: "e" plus a combining accent gives 1.
    while (it->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

bool containsWhiteSpace(std::string_view text) {
    bool found = false;
    forEachCodePoint(text, [&](char32_t c, std::size_t, std::size_t) {
        // `found` is overwritten at each code point, but the walk stops at the first white space,
        // so it ends true only if one was seen.
        found = isWhiteSpace(c);
        return !found;
    });
    return found;
}

bool containsControlOrFormat(std::string_view text) {
    bool found = false;
    forEachCodePoint(text, [&](char32_t c, std::size_t, std::size_t) {
        const auto type = u_charType(static_cast<UChar32>(c));
        found = type == U_CONTROL_CHAR || type == U_FORMAT_CHAR;
        return !found;
    });
    return found;
}

std::size_t wordCount(std::string_view text) {
    std::size_t words = 0;
    bool inWord = false;
    forEachCodePoint(text, [&](char32_t c, std::size_t, std::size_t) {
        bool space = isWhiteSpace(c);
        // A word begins at each non-space that follows white space or the start of the text; " a
        // b" counts 2.
        if (!space && !inWord) ++words;
        inWord = !space;
        return true;
    });
    return words;
}

bool isValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = icuLength(text);
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        // U8_NEXT sets c negative for an ill-formed sequence, so the first bad byte ends the
        // check.
        if (c < 0) return false;
    }
    return true;
}

} // namespace kavo::UnicodeText
