/*
 * Maps the single modifier of older rules to modifier bits, a symbol and a title, and reads and
 * writes the older rule record. Each switch handles all five enum cases. The return after a switch
 * is reached only for a value outside the enum. Of the three lookups, only the title of none
 * depends on the interface language; the modifier titles are fixed strings.
 */
#include "core/ShakeAction.h"

#include "core/AppLanguage.h"

namespace kavo {

ModifierFlags flags(ShakeAction::Modifier modifier) {
    switch (modifier) {
    // none gives 0 bits, so a rule with none matches only a gesture made with no modifiers.
    case ShakeAction::Modifier::none: return 0;
    case ShakeAction::Modifier::option: return Modifier::option;
    case ShakeAction::Modifier::command: return Modifier::command;
    case ShakeAction::Modifier::control: return Modifier::control;
    case ShakeAction::Modifier::shift: return Modifier::shift;
    }
    return 0;
}

std::string_view symbol(ShakeAction::Modifier modifier) {
    switch (modifier) {
    // An empty symbol lets callers join a symbol to a key name without a stray separator for none.
    case ShakeAction::Modifier::none: return "";
    case ShakeAction::Modifier::option: return "⌥";
    case ShakeAction::Modifier::command: return "⌘";
    case ShakeAction::Modifier::control: return "⌃";
    case ShakeAction::Modifier::shift: return "⇧";
    }
    return "";
}

std::string title(ShakeAction::Modifier modifier) {
    switch (modifier) {
    case ShakeAction::Modifier::none: return L("Ingen", "None");
    case ShakeAction::Modifier::option: return "⌥ Option";
    case ShakeAction::Modifier::command: return "⌘ Command";
    case ShakeAction::Modifier::control: return "⌃ Control";
    case ShakeAction::Modifier::shift: return "⇧ Shift";
    }
    return {};
}

void to_json(Json& j, const ShakeAction& action) {
    j = Json::object();
    j["modifier"] = action.modifier;
    putOptional(j, "keyCode", action.keyCode);
    putOptional(j, "bundleID", action.bundleID);
}

// The fields are read into a local. A missing keyCode or bundleID leaves that field empty instead
// of failing, and action is assigned only after all three have been read.
void from_json(const ParsedJson& j, ShakeAction& action) {
    ShakeAction decoded;
    decoded.modifier = required<ShakeAction::Modifier>(j, "modifier");
    decoded.keyCode = optional<KeyCode>(j, "keyCode");
    decoded.bundleID = optional<std::string>(j, "bundleID");
    action = std::move(decoded);
}

} // namespace kavo
