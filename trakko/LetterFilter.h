#pragma once

#include <string>
#include <string_view>

namespace kavo {

// What a one-letter key field keeps of what was typed: the first ASCII
// letter, upper-cased; everything else (other letters, digits, line
// breaks) is dropped.
namespace LetterFilter {

std::string apply(std::string_view typed);

} // namespace LetterFilter
} // namespace kavo
