#pragma once

#include "core/Json.h"

#include <array>
#include <string>
#include <string_view>

namespace kavo {

// The modifier key that starts and stops a dictation. Written as its raw
// value; a string outside the four raw values does not decode.
enum class HoldKey { option, rightOption, control, rightControl };

template <>
inline constexpr auto rawValues<HoldKey> =
    std::array<std::string_view, 4>{"option", "rightOption", "control", "rightControl"};

// Every case, in order (the order of the menu and the dashboard picker).
inline constexpr std::array<HoldKey, 4> allHoldKeys{HoldKey::option, HoldKey::rightOption,
                                                    HoldKey::control, HoldKey::rightControl};

// Shown in the menu, the dashboard and the recording capsule's hint.
std::string_view title(HoldKey key);

} // namespace kavo
