#pragma once

#include "core/Gesture.h"
#include "core/GestureAction.h"
#include "core/GestureMode.h"
#include "core/Json.h"
#include "core/ShakeAction.h"
#include "core/Uuid.h"
#include "platform/KeyCode.h"
#include "platform/ModifierFlags.h"

#include <optional>

namespace kavo {

// What a gesture does while modifier keys, or a letter key, are held.
// A rule made in code gets a fresh random id; decoding keeps the stored one.
struct GestureRule {
    Uuid id = Uuid::random();
    // The single modifier to hold; used when triggerFlags is absent.
    ShakeAction::Modifier modifier = ShakeAction::Modifier::none;
    // A key that must be held as well.
    std::optional<KeyCode> keyCode{};
    // The gesture as the user chose it; see effectiveGesture().
    Gesture gesture = Gesture::shake;
    GestureAction action{};
    // An exact modifier combination; overrides modifier.
    std::optional<ModifierFlags> triggerFlags{};
    // How gesture is read; absent counts as not simple.
    std::optional<GestureMode> movement{};

    // The modifier bits that must be held, masked to the four modifiers.
    ModifierFlags effectiveFlags() const;
    // shake for a simple rule and for a horizontal or vertical one; else the
    // gesture itself (circle or shake).
    Gesture effectiveGesture() const;
    // Whether the rule answers a recognised gesture. A shake rule takes
    // both axes, and a simple rule takes circles too.
    bool matches(Gesture recognized) const;

    friend bool operator==(const GestureRule&, const GestureRule&) = default;
};

void to_json(Json& j, const GestureRule& rule);
void from_json(const ParsedJson& j, GestureRule& rule);

} // namespace kavo
