#pragma once

#include <cstdint>

namespace kavo {

// A physical key position, numbered as the virtual key codes stored in the
// settings (A = 0, V = 9, Escape = 53, right Option = 61, right Control = 62).
// The X11 adapter maps these to evdev key codes with one table.
using KeyCode = std::uint16_t;

} // namespace kavo
