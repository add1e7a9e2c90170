#pragma once

#include "core/Json.h"
#include "core/KeyShortcut.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kavo {

// What a gesture does: open (or bring forward) an app, or press a shortcut.
// An app action without an identifier, or a shortcut action without a
// shortcut, is a valid value that does nothing when run.
struct GestureAction {
    enum class Kind { app, shortcut };

    Kind kind = Kind::app;
    std::optional<std::string> bundleID{};  // desktop-file id on Linux
    std::optional<KeyShortcut> shortcut{};

    // Kind app with the given identifier and no shortcut.
    static GestureAction withBundleID(std::optional<std::string> bundleID);
    // Kind shortcut with the given shortcut and no identifier.
    static GestureAction withShortcut(std::optional<KeyShortcut> shortcut);

    friend bool operator==(const GestureAction&, const GestureAction&) = default;
};

template <>
inline constexpr auto rawValues<GestureAction::Kind> = std::array<std::string_view, 2>{"app", "shortcut"};

void to_json(Json& j, const GestureAction& action);
void from_json(const ParsedJson& j, GestureAction& action);

} // namespace kavo
