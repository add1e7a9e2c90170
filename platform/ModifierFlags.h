#pragma once

#include <cstdint>

namespace kavo {

// Keyboard modifier bits as stored in settings and compared by the rules.
// Adapters translate their own modifier state into these bits.
using ModifierFlags = std::uint64_t;

namespace Modifier {
inline constexpr ModifierFlags shift = 0x20000;
inline constexpr ModifierFlags control = 0x40000;
inline constexpr ModifierFlags option = 0x80000;
inline constexpr ModifierFlags command = 0x100000;
// The union of the four; applied before modifier flags are compared.
inline constexpr ModifierFlags mask = shift | control | option | command;
} // namespace Modifier

} // namespace kavo
