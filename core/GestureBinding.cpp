/*
 * Creates app-opening bindings and codes bindings as JSON objects whose three keys are all
 * required when decoding.
 */
#include "core/GestureBinding.h"

namespace kavo {

// The action's kind is always app; with no identifier the binding is valid but does nothing when
// run.
GestureBinding GestureBinding::opening(Gesture gesture, std::optional<std::string> bundleID, bool enabled) {
    return {gesture, enabled, GestureAction::withBundleID(std::move(bundleID))};
}

void to_json(Json& j, const GestureBinding& binding) {
    j = Json::object();
    j["gesture"] = binding.gesture;
    j["enabled"] = binding.enabled;
    j["action"] = binding.action;
}

// A failure inside the action is rethrown by required with its path prefixed by "action".
void from_json(const ParsedJson& j, GestureBinding& binding) {
    GestureBinding decoded;
    decoded.gesture = required<Gesture>(j, "gesture");
    decoded.enabled = required<bool>(j, "enabled");
    decoded.action = required<GestureAction>(j, "action");
    binding = std::move(decoded);
}

} // namespace kavo
