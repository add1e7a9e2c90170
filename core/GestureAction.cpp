/*
 * Builds the two kinds of action and converts them to and from JSON objects, writing identifier
 * and shortcut only when they are present.
 */
#include "core/GestureAction.h"

namespace kavo {

// The unused field stays empty, so the defaulted equality sees only what an app action uses.
GestureAction GestureAction::withBundleID(std::optional<std::string> bundleID) {
    return {Kind::app, std::move(bundleID), std::nullopt};
}

GestureAction GestureAction::withShortcut(std::optional<KeyShortcut> shortcut) {
    return {Kind::shortcut, std::nullopt, shortcut};
}

void to_json(Json& j, const GestureAction& action) {
    j = Json::object();
    j["kind"] = action.kind;
    putOptional(j, "bundleID", action.bundleID);
    putOptional(j, "shortcut", action.shortcut);
}

// Only kind is required. Assigning after every key has decoded leaves `action` unchanged when a
// DecodingError is thrown.
void from_json(const ParsedJson& j, GestureAction& action) {
    GestureAction decoded;
    decoded.kind = required<GestureAction::Kind>(j, "kind");
    decoded.bundleID = optional<std::string>(j, "bundleID");
    decoded.shortcut = optional<KeyShortcut>(j, "shortcut");
    action = std::move(decoded);
}

} // namespace kavo
