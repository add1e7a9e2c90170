/*
 * Holds the user's gesture configuration and decides what a finished gesture does. resolution
 * looks through the rules first, preferring one whose key is held over a keyless one. It then
 * falls back to a bare binding, using accepts and binding. resolve strips the result down to its
 * action. recognizedGestures tells the engine which gestures to watch: the visible cards it
 * accepts plus every rule's gesture. migrateCombinedShake rewrites older settings into the
 * combined form. duplicateRule and shortcutConflict report overlaps between rules and between
 * actions.
 */
#include "core/MotionSettings.h"

#include <algorithm>

namespace kavo {

MotionSettings MotionSettings::defaults(std::optional<std::string> chatGPT, std::optional<std::string> claude) {
    MotionSettings settings;
    settings.mode = GestureMode::combined;
    // chatGPT is copied into the first binding and moved only into the last; a braced list is
    // evaluated left to right, so the copy happens before the move.
    settings.gestures = {
        GestureBinding::opening(Gesture::horizontal, chatGPT, true),
        GestureBinding::opening(Gesture::vertical, std::move(claude), true),
        GestureBinding::opening(Gesture::circle, "com.apple.Notes", true),
        GestureBinding::opening(Gesture::shake, std::move(chatGPT), true),
    };
    settings.hideOnRepeat = true;
    settings.appearance = "system";
    return settings;
}

// Returns a copy of the first binding for the gesture, or nothing when no binding has it; changing
// the result leaves the list untouched.
std::optional<GestureBinding> MotionSettings::binding(Gesture gesture) const {
    auto it = std::find_if(gestures.begin(), gestures.end(),
                           [gesture](const GestureBinding& b) { return b.gesture == gesture; });
    if (it == gestures.end()) return std::nullopt;
    return *it;
}

std::vector<Gesture> MotionSettings::visibleGestures() const {
    // Simple mode shows only the shake card; the other modes add circle.
    if (mode == GestureMode::simple) return {Gesture::shake};
    return {Gesture::shake, Gesture::circle};
}

bool MotionSettings::accepts(Gesture gesture) const {
    // Horizontal and vertical never act bare. Circle acts bare only outside simple mode. Each case
    // also needs a binding that exists and is enabled.
    switch (gesture) {
    case Gesture::shake: {
        auto shake = binding(Gesture::shake);
        return shake && shake->enabled;
    }
    case Gesture::circle: {
        if (mode == GestureMode::simple) return false;
        auto circle = binding(Gesture::circle);
        return circle && circle->enabled;
    }
    case Gesture::horizontal:
    case Gesture::vertical: return false;
    }
    return false;
}

std::set<Gesture> MotionSettings::recognizedGestures() const {
    std::set<Gesture> result;
    // Example: simple mode, shake enabled, no rules. The visible cards give {shake}, and the
    // simple-mode branch below adds circle, so the result is {shake, circle}.
    for (Gesture gesture : visibleGestures())
        if (accepts(gesture)) result.insert(gesture);
    // A rule is looked for even when it cannot fire right now: the keys it
    // needs are only known at the end of the gesture.
    for (const GestureRule& rule : shortcuts) result.insert(rule.effectiveGesture());
    // A rule with simple movement also needs circle recognised, even outside simple mode.
    bool simpleRule = std::any_of(shortcuts.begin(), shortcuts.end(), [](const GestureRule& rule) {
        return rule.movement == GestureMode::simple;
    });
    // In simple mode a circle is one more way to make the shake gesture.
    if ((mode == GestureMode::simple && accepts(Gesture::shake)) || simpleRule) result.insert(Gesture::circle);
    return result;
}

void MotionSettings::migrateCombinedShake() {
    // With a shake binding present, only the extended mode is changed; the simple and combined
    // modes are kept.
    if (binding(Gesture::shake)) {
        if (mode == GestureMode::extended) mode = GestureMode::combined;
    } else {
        if (auto horizontal = binding(Gesture::horizontal)) {
            // binding returned a copy, so the horizontal binding stays in the list and a shake
            // copy of it is appended.
            horizontal->gesture = Gesture::shake;
            gestures.push_back(*horizontal);
        } else {
            // With neither binding present, a disabled shake binding with no app is added so that
            // shake always has a card.
            gestures.push_back({Gesture::shake, false, GestureAction::withBundleID(std::nullopt)});
        }
        mode = GestureMode::combined;
    }
    for (GestureRule& rule : shortcuts) {
        // Rules already on circle or shake, with simple or combined movement, are in the new form
        // and are left alone.
        bool current = (rule.gesture == Gesture::circle || rule.gesture == Gesture::shake) &&
                       (rule.movement == GestureMode::simple || rule.movement == GestureMode::combined);
        if (current) continue;
        rule.gesture = rule.effectiveGesture();
        rule.movement = GestureMode::combined;
    }
}

std::optional<MotionSettings::Resolution> MotionSettings::resolution(Gesture gesture, ModifierFlags flags,
                                                                     const std::set<KeyCode>& heldKeys,
                                                                     bool enabled, bool ignored) const {
    if (!enabled || ignored) return std::nullopt;
    // Only the modifier bits take part in matching; any other bits in the event flags are dropped.
    const ModifierFlags wanted = flags & Modifier::mask;

    auto candidate = [&](const GestureRule& rule) {
        return rule.matches(gesture) && rule.effectiveFlags() == wanted;
    };
    const GestureRule* found = nullptr;
    // First pass: a rule whose key is down wins over any keyless rule, even one earlier in the
    // list. With K held, a keyed rule in third place beats a keyless rule in first place.
    for (const GestureRule& rule : shortcuts) {
        if (candidate(rule) && rule.keyCode && heldKeys.contains(*rule.keyCode)) {
            found = &rule;
            break;
        }
    }
    if (!found) {
        // Second pass: a keyless rule is taken only when no keyed rule matched.
        for (const GestureRule& rule : shortcuts) {
            if (candidate(rule) && !rule.keyCode) {
                found = &rule;
                break;
            }
        }
    }
    if (found) return Resolution{found->action, found->effectiveGesture()};

    // Outside simple mode, circle and shake use their own bindings. Everything else falls back to
    // the shake binding: horizontal in combined mode, and circle in simple mode.
    const bool ownBinding = mode != GestureMode::simple && (gesture == Gesture::circle || gesture == Gesture::shake);
    const Gesture bindingGesture = ownBinding ? gesture : Gesture::shake;
    // The bare binding needs no modifiers and no rule keys down. accepts returning true means
    // binding found an entry, so the dereference below has a value.
    if (!accepts(bindingGesture) || wanted != 0 || !heldKeys.empty()) return std::nullopt;
    return Resolution{binding(bindingGesture)->action, bindingGesture};
}

std::optional<GestureAction> MotionSettings::resolve(Gesture gesture, ModifierFlags flags,
                                                     const std::set<KeyCode>& heldKeys, bool enabled,
                                                     bool ignored) const {
    auto result = resolution(gesture, flags, heldKeys, enabled, ignored);
    if (!result) return std::nullopt;
    return std::move(result->action);
}

std::optional<GestureAction> MotionSettings::resolve(Gesture gesture, std::optional<ShakeAction::Modifier> modifier,
                                                     const std::set<KeyCode>& heldKeys, bool enabled,
                                                     bool ignored) const {
    // Modifier::none is not a missing modifier: it passes through as flags 0.
    if (!modifier) return std::nullopt;
    return resolve(gesture, flags(*modifier), heldKeys, enabled, ignored);
}

bool MotionSettings::duplicateRule(std::ptrdiff_t index) const {
    // Only earlier rules are compared, so the first of two equal rules is never reported, only the
    // later one.
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(shortcuts.size())) return false;
    const GestureRule& rule = shortcuts[static_cast<std::size_t>(index)];
    for (std::ptrdiff_t i = 0; i < index; ++i) {
        const GestureRule& earlier = shortcuts[static_cast<std::size_t>(i)];
        // Overlap is checked both ways, because a rule's matches may cover more gestures than its
        // effective gesture. Two rules without a key compare equal on keyCode.
        bool overlaps = earlier.matches(rule.effectiveGesture()) || rule.matches(earlier.effectiveGesture());
        if (overlaps && earlier.effectiveFlags() == rule.effectiveFlags() && earlier.keyCode == rule.keyCode)
            return true;
    }
    return false;
}

bool MotionSettings::shortcutConflict(const KeyShortcut& shortcut) const {
    auto sends = [&shortcut](const GestureAction& action) {
        return action.kind == GestureAction::Kind::shortcut && action.shortcut == shortcut;
    };
    int count = 0;
    // A binding counts only when its bare gesture can act. A disabled shake binding and a rule
    // that both send one shortcut give 1, so there is no conflict.
    for (const GestureBinding& b : gestures)
        if (accepts(b.gesture) && sends(b.action)) ++count;
    // Rules have no switch of their own: every rule is active.
    for (const GestureRule& rule : shortcuts)
        if (sends(rule.action)) ++count;
    return count > 1;
}

void to_json(Json& j, const MotionSettings& settings) {
    j = Json::object();
    j["mode"] = settings.mode;
    j["gestures"] = settings.gestures;
    j["shortcuts"] = settings.shortcuts;
    j["hideOnRepeat"] = settings.hideOnRepeat;
    j["appearance"] = settings.appearance;
}

void from_json(const ParsedJson& j, MotionSettings& settings) {
    // The fields are read into a local, and settings is assigned only after all five have been
    // read.
    MotionSettings decoded;
    decoded.mode = required<GestureMode>(j, "mode");
    decoded.gestures = required<std::vector<GestureBinding>>(j, "gestures");
    decoded.shortcuts = required<std::vector<GestureRule>>(j, "shortcuts");
    decoded.hideOnRepeat = required<bool>(j, "hideOnRepeat");
    decoded.appearance = required<std::string>(j, "appearance");
    settings = std::move(decoded);
}

} // namespace kavo
