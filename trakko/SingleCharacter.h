#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavo {

// The one-character texts the key tables show and compare: key captions and
// the characters typed into the settings' key fields.
namespace SingleCharacter {

// The code point `text` consists of, when it is exactly one in valid UTF-8.
std::optional<char32_t> codePoint(std::string_view text);

// The upper case of `text` when `text` is exactly one Unicode code point in
// valid UTF-8 and its upper case is one code point as well (ß, whose upper
// case is SS, gives none). A character without case comes back unchanged.
std::optional<std::string> upperCased(std::string_view text);

// Whether a code point is a control or format character, white space or a
// line break: nothing a key caption can show.
bool isInvisible(char32_t codePoint);

} // namespace SingleCharacter
} // namespace kavo
