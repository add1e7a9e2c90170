/*
 * Folds earlier records into MotionSettings: importActions decodes a ShakeAction array, gives the
 * first plain entry's app to the first horizontal binding and turns every other entry into a
 * horizontal rule, and importAppearance copies the appearance string of a JSON object.
 */
#include "trakko/EarlierSettings.h"

#include "core/Json.h"
#include "core/ShakeAction.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kavo::EarlierSettings {

namespace {
bool isPlain(const ShakeAction& action) {
    // Plain means the bare gesture: no modifier and no key code.
    return action.modifier == ShakeAction::Modifier::none && !action.keyCode;
}
} // namespace

void importActions(MotionSettings& settings, std::string_view bytes) {
    std::vector<ShakeAction> actions;
    try {
        actions = decodeJson<std::vector<ShakeAction>>(bytes);
    } catch (const DecodingError&) {
        return;
    }

    // Only the first plain entry sets the binding; the loop below skips every plain entry, so two
    // plain entries give one binding app and no rule for the second.
    auto plain = std::find_if(actions.begin(), actions.end(), isPlain);
    if (plain != actions.end()) {
        auto horizontal =
            std::find_if(settings.gestures.begin(), settings.gestures.end(),
                         [](const GestureBinding& b) { return b.gesture == Gesture::horizontal; });
        // Without a horizontal binding the plain entry's app is dropped.
        if (horizontal != settings.gestures.end())
            horizontal->action = GestureAction::withBundleID(plain->bundleID);
    }

    std::vector<GestureRule> rules;
    for (const ShakeAction& action : actions) {
        if (isPlain(action)) continue;
        GestureRule rule; // a fresh id
        rule.modifier = action.modifier;
        rule.keyCode = action.keyCode;
        rule.gesture = Gesture::horizontal;
        rule.action = GestureAction::withBundleID(action.bundleID);
        rules.push_back(std::move(rule));
    }
    // The shortcuts are replaced even when no rule came out, so an array of only plain entries
    // leaves them empty.
    settings.shortcuts = std::move(rules);
}

void importAppearance(MotionSettings& settings, std::string_view bytes) {
    // Parsing without exceptions; malformed bytes give a discarded document and the settings stay
    // as they are.
    ParsedJson document = ParsedJson::parse(bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return;
    auto appearance = document.find("appearance");
    settings.appearance = appearance != document.end() && appearance->is_string()
                              ? appearance->get<std::string>()
                              : "system";
}

} // namespace kavo::EarlierSettings
