/*
 * Decodes one UTF-8 character strictly into a code point. On top of that it upper-cases a single
 * character and tests code points against a fixed table of invisible ones. upperCased runs the
 * text through codePoint and refuses letters listed in expandingUpperCase. It maps the rest with
 * the C library's one-to-one upper-case table and encodes the result back to UTF-8. inAny scans
 * the range tables from start to end, so the order of their entries plays no part in any answer.
 */
#include "trakko/SingleCharacter.h"

#include <array>
#include <locale>
#include <utility>

namespace kavo::SingleCharacter {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
} // namespace

// Reads the lead byte for the sequence length and its payload bits, then requires exactly that
// many bytes. Example: "é" is C3 A9; C3 & E0 is C0, so the length is 2 and the value starts at 3;
// A9 adds its low six bits 29, giving (3 << 6) | 0x29 = 0xE9.
std::optional<char32_t> codePoint(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    // least is the smallest value each length may encode. A smaller one is an overlong form, such
    // as C0 80 for zero, and is refused below.
    char32_t least = 0;
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Text longer or shorter than the lead byte announces is refused, so two characters never pass
    // as one.
    if (text.size() != length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Surrogates and values above 0x10FFFF are refused even when their bytes are well formed.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return value;
}

namespace {

// The inverse of codePoint: the first byte carries the length marker and the top bits, and each
// following byte carries six more. Example: 0xE9 gives C0 | 3 = C3, then 80 | 29 = A9.
std::string encode(char32_t value) {
    std::string out;
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
    return out;
}

using Range = std::pair<char32_t, char32_t>;

// Lower-case letters whose upper case is more than one character (the
// unconditional entries of Unicode's special casing): ß → SS, ŉ → ʼN, the
// Greek letters with iota subscript, the Latin and Armenian ligatures.
constexpr std::array<Range, 22> expandingUpperCase = {{
    {0x00DF, 0x00DF}, {0x0149, 0x0149}, {0x01F0, 0x01F0}, {0x0390, 0x0390}, {0x03B0, 0x03B0},
    {0x0587, 0x0587}, {0x1E96, 0x1E9A}, {0x1F50, 0x1F56}, {0x1F80, 0x1FAF}, {0x1FB2, 0x1FB4},
    {0x1FB6, 0x1FB7}, {0x1FBC, 0x1FBC}, {0x1FC2, 0x1FC4}, {0x1FC6, 0x1FC7}, {0x1FCC, 0x1FCC},
    {0x1FD2, 0x1FD7}, {0x1FE2, 0x1FE7}, {0x1FF2, 0x1FF4}, {0x1FF6, 0x1FF7}, {0x1FFC, 0x1FFC},
    {0xFB00, 0xFB06}, {0xFB13, 0xFB17},
}};

// Control (Cc) and format (Cf) characters, white space and line breaks.
constexpr std::array<Range, 25> invisible = {{
    {0x0000, 0x0020},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x08E2, 0x08E2},
    {0x1680, 0x1680},   {0x180E, 0x180E},   {0x2000, 0x200F},   {0x2028, 0x202F},
    {0x205F, 0x2064},   {0x2066, 0x206F},   {0x3000, 0x3000},   {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    {0x0085, 0x0085},
}};

bool inAny(char32_t value, const auto& ranges) {
    for (const auto& [first, last] : ranges)
        if (value >= first && value <= last) return true;
    return false;
}

// The C library's Unicode case table; the plain "C" locale knows ASCII only.
char32_t simpleUpperCase(char32_t value) {
    // Built once, on the first call. When the system has no C.UTF-8 locale, the constructor throws
    // and the classic locale is used instead, which upper-cases ASCII only.
    static const std::locale unicode = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(unicode);
    return static_cast<char32_t>(ctype.toupper(static_cast<wchar_t>(value)));
}

} // namespace

std::optional<std::string> upperCased(std::string_view text) {
    const auto value = codePoint(text);
    // The ctype facet maps one wide character to one, so letters whose upper case needs several
    // characters are refused rather than mapped.
    if (!value || inAny(*value, expandingUpperCase)) return std::nullopt;
    return encode(simpleUpperCase(*value));
}

bool isInvisible(char32_t codePoint) {
    return inAny(codePoint, invisible);
}

} // namespace kavo::SingleCharacter
