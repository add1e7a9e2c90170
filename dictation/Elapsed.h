#pragma once

#include <string>

namespace kavo {

// A recording's length as minutes and two-digit seconds ("1:15" for 75.9 s),
// truncated to whole seconds. Negative, non-finite or absurd values (a
// hand-edited history) read "0:00" or stop at 99999:59.
std::string elapsed(double seconds);

} // namespace kavo
