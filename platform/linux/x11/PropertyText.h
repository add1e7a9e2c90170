#pragma once

#include <string>
#include <string_view>

namespace kavo {

// Text of another client's window property as UTF-8. Properties of type
// STRING are Latin-1 by the rules, yet many programs put UTF-8 there; and
// a client may write any bytes at all. Well-formed UTF-8 is taken as it is,
// anything else is read as Latin-1, so the result is always well-formed.
std::string propertyText(std::string_view bytes);

} // namespace kavo
