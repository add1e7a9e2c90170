#pragma once

#include "core/Json.h"
#include "platform/KeyCode.h"
#include "platform/ModifierFlags.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kavo {

// The older rule record: one modifier (and optionally a held key) opening an
// app. Still read when importing earlier settings.
struct ShakeAction {
    // The single modifier a rule asks for. Case order is the order shown in
    // the editor.
    enum class Modifier { none, option, command, control, shift };

    static constexpr std::array<Modifier, 5> allModifiers{Modifier::none, Modifier::option,
                                                          Modifier::command, Modifier::control,
                                                          Modifier::shift};

    Modifier modifier = Modifier::none;
    std::optional<KeyCode> keyCode{};
    std::optional<std::string> bundleID{};

    friend bool operator==(const ShakeAction&, const ShakeAction&) = default;
};

template <>
inline constexpr auto rawValues<ShakeAction::Modifier> =
    std::array<std::string_view, 5>{"none", "option", "command", "control", "shift"};

// The modifier bits of the modifier (0 for none).
ModifierFlags flags(ShakeAction::Modifier modifier);
// "⌥" and so on; empty for none.
std::string_view symbol(ShakeAction::Modifier modifier);
// "⌥ Option" and so on; none is "Ingen" / "None" by the interface language.
std::string title(ShakeAction::Modifier modifier);

void to_json(Json& j, const ShakeAction& action);
void from_json(const ParsedJson& j, ShakeAction& action);

} // namespace kavo
