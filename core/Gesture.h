#pragma once

#include "core/Json.h"

#include <array>
#include <string>
#include <string_view>

namespace kavo {

// The four gestures. The engine reports horizontal, vertical and circle;
// shake is how settings and rules name a shake along either axis.
enum class Gesture { horizontal, vertical, circle, shake };

template <>
inline constexpr auto rawValues<Gesture> =
    std::array<std::string_view, 4>{"horizontal", "vertical", "circle", "shake"};

// Every case, in order.
inline constexpr std::array<Gesture, 4> allGestures{Gesture::horizontal, Gesture::vertical,
                                                    Gesture::circle, Gesture::shake};

// Danish or English by the interface language.
std::string title(Gesture gesture);
std::string hint(Gesture gesture);
// Name of the symbol shown on the gesture's card.
std::string_view symbol(Gesture gesture);

} // namespace kavo
