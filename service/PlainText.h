#pragma once

#include <string>
#include <string_view>

namespace kavo::PlainText {

// Reduces a model's reply to plain prose for pasting: CR LF becomes LF;
// code-fence lines, heading marks, bullets, list numbers and quote marks at
// line starts go; bold, italics and inline code are unwrapped; web links
// become "text (address)"; a few HTML tags are dropped; blanks before line
// ends go; single line breaks join the running text; at most one empty line
// is kept between paragraphs; white space at both ends is trimmed.
//
// The result is exactly that of running the ICU regular expressions these
// rules were first written as (see tests/service/ReferencePlainText.cpp),
// but each step is a single scan, so time stays linear however hostile the
// reply. UTF-8 in and out; ill-formed bytes become U+FFFD.
std::string clean(std::string_view text);

} // namespace kavo::PlainText
