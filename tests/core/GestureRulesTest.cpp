/*
 * Checks the core rule types through their observable behaviour. KeyShortcut masks modifier bits
 * when constructed but keeps them when decoded, so isValid can reject them. Actions, bindings,
 * shake modifiers and rules encode to JSON with keys in field order and absent optionals left out.
 * A GestureRule picks its effective flags and gesture and matches engine gestures, and
 * RepeatActionState decides when to hide a repeated app opening. Most tests are tables whose rows
 * pair an input with its expected result and label failures with the row's key or description.
 */
#include "core/AppLanguage.h"
#include "core/GestureAction.h"
#include "core/GestureBinding.h"
#include "core/GestureRule.h"
#include "core/KeyShortcut.h"
#include "core/RepeatActionState.h"
#include "core/ShakeAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo {
namespace {

// Both bits lie outside Modifier::mask, so they show what masking strips and what isValid rejects.
constexpr ModifierFlags capsLock = 0x10000;
constexpr ModifierFlags numericPad = 0x200000;

// ---- KeyShortcut ----

TEST(KeyShortcut, MakingOneKeepsOnlyTheFourModifierBits) {
    // The constructor drops capsLock and 0x800000 and keeps command | shift.
    KeyShortcut shortcut(9, Modifier::command | Modifier::shift | capsLock | 0x800000);
    EXPECT_EQ(shortcut.flags, Modifier::command | Modifier::shift);
    EXPECT_TRUE(shortcut.isValid());
}

TEST(KeyShortcut, DecodingKeepsStrayBitsSoTheEditorSeesAnInvalidShortcut) {
    // 9437184 is 0x900000, command (0x100000) plus 0x800000; decoding leaves the stray bit in
    // place.
    auto shortcut = decodeJson<KeyShortcut>(R"({"keyCode":9,"flags":9437184})"); // command | 0x800000
    EXPECT_EQ(shortcut.flags, Modifier::command | 0x800000);
    EXPECT_FALSE(shortcut.isValid());
}

// The rows probe the edges: 126 passes and 127 fails, 53 and 64 pass while 54, 56 and 63 between
// them fail, and a second key follows the same range.
TEST(KeyShortcut, IsValidOnlyForUsableKeysAndModifierBits) {
    struct Case {
        KeyCode keyCode;
        ModifierFlags flags;
        std::optional<KeyCode> second;
        bool valid;
    };
    const std::vector<Case> cases = {
        {0, 0, std::nullopt, true},                   // A, no modifiers
        {126, Modifier::mask, std::nullopt, true},    // highest usable key, all four modifiers
        {127, 0, std::nullopt, false},
        {53, 0, std::nullopt, true},                  // Escape sits just below the modifier keys
        {54, 0, std::nullopt, false},                 // right Command
        {56, Modifier::command, std::nullopt, false}, // a Shift key
        {63, 0, std::nullopt, false},                 // Fn
        {64, 0, std::nullopt, true},
        {40, Modifier::command, 11, true},
        {40, Modifier::command, 58, false},           // Option as the second key
        {40, Modifier::command, 200, false},
        {40, numericPad, std::nullopt, false},        // a bit outside the mask
        {40, Modifier::command | capsLock, std::nullopt, false},
    };
    for (const auto& c : cases) {
        KeyShortcut shortcut;
        shortcut.keyCode = c.keyCode;
        // Assigning the field directly bypasses the constructor's masking, so stray bits reach
        // isValid.
        shortcut.flags = c.flags; // as read from storage, unmasked
        shortcut.secondKeyCode = c.second;
        EXPECT_EQ(shortcut.isValid(), c.valid) << c.keyCode << " " << c.flags;
    }
}

// The first step carries the modifiers and the optional second key follows as its own step with
// flags 0.
TEST(KeyShortcut, StepsSendTheSecondKeyWithoutModifiers) {
    using Step = KeyShortcut::Step;
    EXPECT_EQ(KeyShortcut(40, Modifier::command, 11).steps(),
              (std::vector<Step>{{40, Modifier::command}, {11, 0}}));
    EXPECT_EQ(KeyShortcut(9, Modifier::command | Modifier::shift).steps(),
              (std::vector<Step>{{9, Modifier::command | Modifier::shift}}));
}

TEST(KeyShortcut, JsonWritesKeysInOrderAndOnlyPresentOptionals) {
    // 1048576 is command (0x100000); secondKeyCode is written last and omitted entirely when
    // absent.
    EXPECT_EQ(encodeJson(KeyShortcut(40, Modifier::command, 11)),
              R"({"keyCode":40,"flags":1048576,"secondKeyCode":11})");
    EXPECT_EQ(encodeJson(KeyShortcut(0, 0)), R"({"keyCode":0,"flags":0})");
    // The largest 16-bit key codes with every modifier must survive encode then decode unchanged.
    KeyShortcut full(65535, Modifier::mask, 65535);
    EXPECT_EQ(decodeJson<KeyShortcut>(encodeJson(full)), full);
}

// ---- GestureAction, GestureBinding, ShakeAction ----

TEST(GestureAction, JsonOfBothKindsAndTheirEmptyForms) {
    struct Case {
        GestureAction action;
        const char* json;
    };
    // Each kind writes its payload under its own key, and an empty payload drops that key rather
    // than writing null.
    const std::vector<Case> cases = {
        {GestureAction::withBundleID("org.gnome.TextEditor"), R"({"kind":"app","bundleID":"org.gnome.TextEditor"})"},
        {GestureAction::withBundleID(std::nullopt), R"({"kind":"app"})"},
        {GestureAction::withShortcut(KeyShortcut(40, Modifier::command, 11)),
         R"({"kind":"shortcut","shortcut":{"keyCode":40,"flags":1048576,"secondKeyCode":11}})"},
        {GestureAction::withShortcut(std::nullopt), R"({"kind":"shortcut"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeJson(c.action), c.json);
        EXPECT_EQ(decodeJson<GestureAction>(c.json), c.action) << c.json;
    }
}

TEST(GestureBinding, OpeningMakesAnAppActionAndRoundTrips) {
    // The third argument becomes the binding's "enabled" value, written before the action.
    auto binding = GestureBinding::opening(Gesture::circle, "org.gnome.TextEditor", false);
    EXPECT_EQ(binding.action, GestureAction::withBundleID("org.gnome.TextEditor"));
    EXPECT_EQ(encodeJson(binding),
              R"({"gesture":"circle","enabled":false,"action":{"kind":"app","bundleID":"org.gnome.TextEditor"}})");
    EXPECT_EQ(decodeJson<GestureBinding>(encodeJson(binding)), binding);
}

TEST(ShakeAction, ModifierTable) {
    struct Case {
        ShakeAction::Modifier modifier;
        const char* raw;
        ModifierFlags flags;
        const char* symbol;
        const char* title; // none's title depends on the language
    };
    const std::vector<Case> cases = {
        {ShakeAction::Modifier::none, "none", 0, "", nullptr},
        {ShakeAction::Modifier::option, "option", 0x80000, "⌥", "⌥ Option"},
        {ShakeAction::Modifier::command, "command", 0x100000, "⌘", "⌘ Command"},
        {ShakeAction::Modifier::control, "control", 0x40000, "⌃", "⌃ Control"},
        {ShakeAction::Modifier::shift, "shift", 0x20000, "⇧", "⇧ Shift"},
    };
    // The table must list the modifiers in allModifiers' order, because row i is compared with
    // allModifiers[i].
    ASSERT_EQ(cases.size(), ShakeAction::allModifiers.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(ShakeAction::allModifiers[i], c.modifier);
        EXPECT_EQ(Json(c.modifier), Json(c.raw));
        EXPECT_EQ(flags(c.modifier), c.flags);
        EXPECT_EQ(symbol(c.modifier), c.symbol);
        // Only none has a language-dependent title, so it is compared with whatever L returns for
        // the current language.
        EXPECT_EQ(title(c.modifier), c.title ? std::string(c.title) : L("Ingen", "None"));
    }
}

TEST(ShakeAction, JsonRoundTripAndUnknownModifier) {
    ShakeAction full{ShakeAction::Modifier::control, 0, "org.gnome.TextEditor"};
    EXPECT_EQ(encodeJson(full), R"({"modifier":"control","keyCode":0,"bundleID":"org.gnome.TextEditor"})");
    EXPECT_EQ(decodeJson<ShakeAction>(encodeJson(full)), full);
    EXPECT_EQ(encodeJson(ShakeAction{}), R"({"modifier":"none"})");
    // An unknown raw value must throw, and the error's path names the offending field.
    try {
        decodeJson<ShakeAction>(R"({"modifier":"alt"})");
        ADD_FAILURE() << "an unknown modifier decoded";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.path(), "modifier");
    }
}

// ---- GestureRule ----

GestureRule rule(ShakeAction::Modifier modifier, Gesture gesture, std::optional<GestureMode> movement,
                 std::optional<ModifierFlags> triggerFlags = std::nullopt) {
    // Designated initializers must follow declaration order, so this order mirrors the struct's;
    // fields not named keep their defaults, including a fresh id.
    return {.modifier = modifier, .gesture = gesture, .triggerFlags = triggerFlags, .movement = movement};
}

// The result is triggerFlags when present, otherwise the modifier's flags, and either way only the
// bits in Modifier::mask remain.
TEST(GestureRule, EffectiveFlagsPreferTriggerFlagsAndAreMasked) {
    EXPECT_EQ(rule(ShakeAction::Modifier::command, Gesture::shake, std::nullopt).effectiveFlags(), Modifier::command);
    EXPECT_EQ(rule(ShakeAction::Modifier::none, Gesture::shake, std::nullopt).effectiveFlags(), 0u);
    // triggerFlags wins even over a modifier, and is masked.
    EXPECT_EQ(rule(ShakeAction::Modifier::shift, Gesture::shake, std::nullopt,
                   Modifier::option | Modifier::command | capsLock)
                  .effectiveFlags(),
              Modifier::option | Modifier::command);
    // An explicit empty combination means "no modifiers", not "use modifier".
    EXPECT_EQ(rule(ShakeAction::Modifier::shift, Gesture::shake, std::nullopt, 0).effectiveFlags(), 0u);
}

TEST(GestureRule, EffectiveGestureAndMatches) {
    using G = Gesture;
    // Horizontal, vertical and shake rules all collapse to shake, which matches both horizontal
    // and vertical; circle stays circle unless the movement is simple.
    struct Case {
        G gesture;
        std::optional<GestureMode> movement;
        G effective;
        bool horizontal, vertical, circle; // what it matches (shake never comes from the engine)
    };
    const std::vector<Case> cases = {
        {G::horizontal, std::nullopt, G::shake, true, true, false},
        {G::vertical, GestureMode::combined, G::shake, true, true, false},
        {G::shake, GestureMode::extended, G::shake, true, true, false},
        {G::circle, std::nullopt, G::circle, false, false, true},
        {G::circle, GestureMode::combined, G::circle, false, false, true},
        // A simple rule is a shake rule that takes every movement.
        {G::circle, GestureMode::simple, G::shake, true, true, true},
        {G::horizontal, GestureMode::simple, G::shake, true, true, true},
    };
    for (const auto& c : cases) {
        auto r = rule(ShakeAction::Modifier::none, c.gesture, c.movement);
        // Prints the rule as JSON when a check fails, so the failing row can be identified.
        SCOPED_TRACE(encodeJson(r));
        EXPECT_EQ(r.effectiveGesture(), c.effective);
        EXPECT_EQ(r.matches(G::horizontal), c.horizontal);
        EXPECT_EQ(r.matches(G::vertical), c.vertical);
        EXPECT_EQ(r.matches(G::circle), c.circle);
        // Only a rule whose effective gesture is shake accepts shake itself.
        EXPECT_EQ(r.matches(G::shake), c.effective == G::shake);
    }
}

// Each default-constructed rule draws a new id, and none equals the nil Uuid().
TEST(GestureRule, FreshRulesGetDistinctIds) {
    GestureRule a, b;
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.id, Uuid());
}

TEST(GestureRule, AbsentOptionalsStayAbsentThroughARoundTrip) {
    // keyCode, triggerFlags and movement are deliberately left out of this text.
    const std::string text = R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","modifier":"command",)"
                             R"("gesture":"vertical","action":{"kind":"app","bundleID":"org.gnome.TextEditor"}})";
    auto decoded = decodeJson<GestureRule>(text);
    EXPECT_EQ(decoded.id.uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_FALSE(decoded.keyCode);
    EXPECT_FALSE(decoded.triggerFlags);
    EXPECT_FALSE(decoded.movement);
    // Re-encoding reproduces the input exactly, so absent optionals are not written back as
    // defaults.
    EXPECT_EQ(encodeJson(decoded), text);
}

TEST(GestureRule, FullRuleWritesKeysInFieldOrder) {
    // fromString accepts lowercase, while the encoded id below is uppercase.
    GestureRule full{*Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), ShakeAction::Modifier::none, 0,
                     Gesture::circle, GestureAction::withShortcut(KeyShortcut(40, Modifier::command)),
                     Modifier::option | Modifier::command, GestureMode::simple};
    // 1572864 is 0x180000, option (0x80000) plus command (0x100000); keyCode 0 is written because
    // it is present, not absent.
    const std::string text = R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","modifier":"none","keyCode":0,)"
                             R"("gesture":"circle","action":{"kind":"shortcut","shortcut":{"keyCode":40,"flags":1048576}},)"
                             R"("triggerFlags":1572864,"movement":"simple"})";
    EXPECT_EQ(encodeJson(full), text);
    EXPECT_EQ(decodeJson<GestureRule>(text), full);
}

// ---- RepeatActionState ----

TEST(RepeatActionState, HidesOnlyTheSameAppGestureWithinThreeSeconds) {
    const auto app = GestureAction::withBundleID("org.gnome.TextEditor");
    const auto otherApp = GestureAction::withBundleID("org.gnome.Calculator");
    RepeatActionState state;
    // Records an opening of the app by shake at t = 100 s; the rows then ask whether a later
    // identical trigger should be hidden.
    state.opened(Gesture::shake, app, 100.0);
    struct Case {
        const char* what;
        Gesture gesture;
        GestureAction action;
        double time;
        bool enabled;
        bool hide;
    };
    // Hiding needs the flag on, the same gesture, the same app and 0 ≤ t − 100 ≤ 3, so 103.0 hides
    // and 99.0 and 103.1 do not.
    const std::vector<Case> cases = {
        {"2.9 s later", Gesture::shake, app, 102.9, true, true},
        {"exactly 3 s later", Gesture::shake, app, 103.0, true, true},
        {"3.1 s later", Gesture::shake, app, 103.1, true, false},
        {"same moment", Gesture::shake, app, 100.0, true, true},
        {"before the opening", Gesture::shake, app, 99.0, true, false},
        {"hiding switched off", Gesture::shake, app, 101.0, false, false},
        {"another gesture", Gesture::circle, app, 101.0, true, false},
        {"another app", Gesture::shake, otherApp, 101.0, true, false},
    };
    for (const auto& c : cases) EXPECT_EQ(state.shouldHide(c.gesture, c.action, c.time, c.enabled), c.hide) << c.what;
}

TEST(RepeatActionState, NeverHidesForShortcutsNorAfterReset) {
    RepeatActionState initial;
    const auto app = GestureAction::withBundleID("org.gnome.TextEditor");
    // A state with no recorded opening never hides.
    EXPECT_FALSE(initial.shouldHide(Gesture::shake, app, 0.0, true));

    RepeatActionState state;
    const auto shortcut = GestureAction::withShortcut(KeyShortcut(40, Modifier::command));
    state.opened(Gesture::shake, shortcut, 100.0);
    // A shortcut opening does not lead to hiding the same shortcut a second later.
    EXPECT_FALSE(state.shouldHide(Gesture::shake, shortcut, 101.0, true));

    state.opened(Gesture::shake, app, 100.0);
    // Reset must return the state to its default value, which then hides nothing.
    state.reset();
    EXPECT_EQ(state, RepeatActionState{});
    EXPECT_FALSE(state.shouldHide(Gesture::shake, app, 101.0, true));
}

} // namespace
} // namespace kavo
