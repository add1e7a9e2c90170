#pragma once

#include <string>
#include <string_view>

namespace kavo::test {

// The thirteen cleanup steps run literally: plain replacement of CR LF, the
// eleven ICU regular expressions with RegexMatcher::replaceAll, and a trim.
// Slow (some patterns backtrack quadratically), so only for short inputs;
// PlainText::clean must give the same result on every input.
std::string referenceClean(std::string_view text);

} // namespace kavo::test
