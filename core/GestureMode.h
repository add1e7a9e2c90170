#pragma once

#include "core/Json.h"

#include <array>
#include <string_view>

namespace kavo {

// simple: every movement is the shake gesture. combined: a shake along
// either axis is one gesture and the circle has its own action. extended: an
// older value that behaves as combined and is migrated to it.
enum class GestureMode { simple, extended, combined };

template <>
inline constexpr auto rawValues<GestureMode> =
    std::array<std::string_view, 3>{"simple", "extended", "combined"};

} // namespace kavo
