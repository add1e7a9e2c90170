#pragma once

#include <cstdint>
#include <string>

namespace kavo::DanishInteger {

// A whole number as the "da_DK" locale writes it: groups of three digits
// split by "." from the first thousand on ("1.234.567").
std::string format(std::int64_t value);

} // namespace kavo::DanishInteger
