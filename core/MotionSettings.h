#pragma once

#include "core/Gesture.h"
#include "core/GestureAction.h"
#include "core/GestureBinding.h"
#include "core/GestureMode.h"
#include "core/GestureRule.h"
#include "core/Json.h"
#include "core/KeyShortcut.h"
#include "core/ShakeAction.h"
#include "platform/KeyCode.h"
#include "platform/ModifierFlags.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kavo {

// The user's gesture configuration. The order of gestures and shortcuts
// matters: the first match wins.
struct MotionSettings {
    // What a recognised gesture does, and the gesture it counts as.
    struct Resolution {
        GestureAction action{};
        Gesture gesture = Gesture::shake;

        friend bool operator==(const Resolution&, const Resolution&) = default;
    };

    GestureMode mode = GestureMode::combined;
    std::vector<GestureBinding> gestures{};
    std::vector<GestureRule> shortcuts{};
    bool hideOnRepeat = true;
    // "system" follows the desktop, "dark" forces dark, anything else light.
    std::string appearance = "system";

    // The settings a new user starts with; the arguments are the ids of the
    // two chat apps found installed, if any.
    static MotionSettings defaults(std::optional<std::string> chatGPT, std::optional<std::string> claude);

    // The first binding of the gesture.
    std::optional<GestureBinding> binding(Gesture gesture) const;
    // One settings card per element.
    std::vector<Gesture> visibleGestures() const;
    // Whether the bare gesture (no keys held) can do something.
    bool accepts(Gesture gesture) const;
    // The gestures the engine looks for; empty stops the pointer monitor.
    std::set<Gesture> recognizedGestures() const;
    // Brings older settings to the combined form; running it twice changes nothing.
    void migrateCombinedShake();

    // Rules first (a held key before none), then the bare binding.
    // flags: modifiers of the event that completed the gesture; heldKeys: the
    // rule keys down at that moment; enabled: the feature switch; ignored:
    // the frontmost app is on the ignore list.
    std::optional<Resolution> resolution(Gesture gesture, ModifierFlags flags,
                                         const std::set<KeyCode>& heldKeys, bool enabled,
                                         bool ignored) const;
    std::optional<GestureAction> resolve(Gesture gesture, ModifierFlags flags,
                                         const std::set<KeyCode>& heldKeys, bool enabled,
                                         bool ignored) const;
    // As above with one modifier in place of flags; no modifier, no action.
    std::optional<GestureAction> resolve(Gesture gesture, std::optional<ShakeAction::Modifier> modifier,
                                         const std::set<KeyCode>& heldKeys, bool enabled,
                                         bool ignored) const;

    // An earlier rule overlaps this one in gesture, modifiers and key, so
    // this one never fires where both would. False outside the list.
    bool duplicateRule(std::ptrdiff_t index) const;
    // More than one active action sends exactly this shortcut.
    bool shortcutConflict(const KeyShortcut& shortcut) const;

    friend bool operator==(const MotionSettings&, const MotionSettings&) = default;
};

void to_json(Json& j, const MotionSettings& settings);
void from_json(const ParsedJson& j, MotionSettings& settings);

} // namespace kavo
