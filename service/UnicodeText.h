#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavo::UnicodeText {

// Text is UTF-8 throughout, shorter than 2 GiB (longer text throws
// std::length_error). "White space" is the Unicode White_Space
// property: blanks, tabs, line breaks, NEL, the Unicode spaces and separators.

bool isWhiteSpace(char32_t c);

// `text` without white space at either end.
std::string trimmed(std::string_view text);

// User-perceived characters (extended grapheme clusters): "e" + a combining
// accent or a flag emoji count as one.
std::size_t characterCount(std::string_view text);

bool containsWhiteSpace(std::string_view text);

// Any control character (NUL, ESC, DEL, C1 controls) or format character
// (zero-width space and joiners, directional marks, the byte-order mark)?
// Neither can be seen on screen.
bool containsControlOrFormat(std::string_view text);

// Pieces between white-space characters, empty pieces dropped.
std::size_t wordCount(std::string_view text);

// The code points of `text`; ill-formed bytes become U+FFFD, one per
// maximal bad sequence, as ICU decodes them.
std::u32string toCodePoints(std::string_view text);
std::string fromCodePoints(std::u32string_view codePoints);

// Is `text` well-formed UTF-8?
bool isValidUtf8(std::string_view text);

} // namespace kavo::UnicodeText
