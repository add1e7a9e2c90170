/*
 * Decides which recognised gestures a rule answers and which modifier bits it needs, and codes
 * rules as JSON. The engine reports horizontal, vertical or circle. effectiveGesture folds the
 * stored choice into shake or circle, and matches widens shake back to both axes.
 */
#include "core/GestureRule.h"

namespace kavo {

// With no exact combination the single modifier's flags are used; either way, bits outside the
// four modifiers are dropped.
ModifierFlags GestureRule::effectiveFlags() const {
    return triggerFlags.value_or(flags(modifier)) & Modifier::mask;
}

// Example: movement simple with circle gives shake; movement absent or combined with vertical
// gives shake; combined with circle gives circle.
Gesture GestureRule::effectiveGesture() const {
    if (movement == GestureMode::simple) return Gesture::shake;
    if (gesture == Gesture::horizontal || gesture == Gesture::vertical) return Gesture::shake;
    return gesture;
}

// A simple rule also takes circles, because in simple mode every movement counts as the shake
// gesture; a circle rule takes only circle.
bool GestureRule::matches(Gesture recognized) const {
    Gesture effective = effectiveGesture();
    if (effective == recognized) return true;
    if (effective != Gesture::shake) return false;
    return recognized == Gesture::horizontal || recognized == Gesture::vertical ||
           (recognized == Gesture::circle && movement == GestureMode::simple);
}

// keyCode, triggerFlags and movement are written only when present.
void to_json(Json& j, const GestureRule& rule) {
    j = Json::object();
    j["id"] = rule.id;
    j["modifier"] = rule.modifier;
    putOptional(j, "keyCode", rule.keyCode);
    j["gesture"] = rule.gesture;
    j["action"] = rule.action;
    putOptional(j, "triggerFlags", rule.triggerFlags);
    putOptional(j, "movement", rule.movement);
}

void from_json(const ParsedJson& j, GestureRule& rule) {
    GestureRule decoded;
    decoded.id = required<Uuid>(j, "id");
    decoded.modifier = required<ShakeAction::Modifier>(j, "modifier");
    decoded.keyCode = optional<KeyCode>(j, "keyCode");
    decoded.gesture = required<Gesture>(j, "gesture");
    decoded.action = required<GestureAction>(j, "action");
    decoded.triggerFlags = optional<ModifierFlags>(j, "triggerFlags");
    decoded.movement = optional<GestureMode>(j, "movement");
    rule = std::move(decoded);
}

} // namespace kavo
