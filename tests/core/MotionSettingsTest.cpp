/*
 * Checks how MotionSettings turns a gesture, the held modifier flags and the held keys into an
 * action. Shortcut rules are tried in order before the per-gesture bindings, and the mode decides
 * whether circles count as shakes. Further tests cover the defaults, which gestures are accepted
 * and recognised, and the repeatable migrateCombinedShake upgrade. They also cover overlap checks
 * between rules and between shortcut actions, and JSON decoding that either succeeds or leaves the
 * target unchanged. The helpers rule, settings and withBinding build every input, and each action
 * opens an app named after its case so results are easy to tell apart.
 */
#include "core/MotionSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo {
namespace {

using G = Gesture;
using Mod = ShakeAction::Modifier;
// Mixed into held flags to show that the capsLock bit is ignored when matching modifiers. It is
// still kept when stored inside a shortcut, as strayBits below shows.
constexpr ModifierFlags capsLock = 0x10000;
// keyA and keyS are two distinct key codes, used both as held keys and as rule keyCodes.
constexpr KeyCode keyA = 0;
constexpr KeyCode keyS = 1;

// Builds the app-opening action that expectations compare against, so a result names the app it
// reached.
GestureAction app(const char* id) { return GestureAction::withBundleID(id); }

// Defaults give a keyless rule with combined movement and no triggerFlags. Passing std::nullopt
// for movement gives the form that migration fills in.
GestureRule rule(Mod modifier, G gesture, const char* target, std::optional<KeyCode> keyCode = std::nullopt,
                 std::optional<GestureMode> movement = GestureMode::combined,
                 std::optional<ModifierFlags> triggerFlags = std::nullopt) {
    return {.modifier = modifier,
            .keyCode = keyCode,
            .gesture = gesture,
            .action = app(target),
            .triggerFlags = triggerFlags,
            .movement = movement};
}

// Combined mode, every binding enabled and opening an app named after it.
MotionSettings settings(GestureMode mode = GestureMode::combined, std::vector<GestureRule> rules = {}) {
    MotionSettings s;
    s.mode = mode;
    // Kept in this order; binding() takes the first match, so a later binding of the same gesture
    // is ignored.
    s.gestures = {
        GestureBinding::opening(G::horizontal, "horizontal.app", true),
        GestureBinding::opening(G::vertical, "vertical.app", true),
        GestureBinding::opening(G::circle, "circle.app", true),
        GestureBinding::opening(G::shake, "shake.app", true),
    };
    s.shortcuts = std::move(rules);
    return s;
}

// Takes the settings by value and returns the changed copy, so cases can derive from one base.
// Every binding of the gesture is set, not only the first.
MotionSettings withBinding(MotionSettings s, G gesture, bool enabled) {
    for (auto& b : s.gestures)
        if (b.gesture == gesture) b.enabled = enabled;
    return s;
}

// ---- resolution ----

TEST(MotionSettingsResolution, RulesThenBindings) {
    using R = MotionSettings::Resolution;
    // flags are raw modifier flags and held is the set of pressed key codes. enabled and ignored
    // cover the feature being off and the frontmost app being excluded. An empty expected means
    // nothing fires.
    struct Case {
        const char* what;
        MotionSettings settings;
        G gesture;
        ModifierFlags flags;
        std::set<KeyCode> held;
        std::optional<R> expected;
        bool enabled = true;
        bool ignored = false;
    };
    // A shake rule, so vertical and horizontal input both match it and the result reports
    // G::shake.
    const auto commandRule = settings(GestureMode::combined, {rule(Mod::command, G::shake, "command.app")});
    // triggerFlags replaces the single modifier: the held modifiers must be exactly option and
    // command. capsLock and the other extra bit in the first case below do not count, but shift
    // does.
    const auto optionCommandRule = settings(
        GestureMode::combined,
        {rule(Mod::none, G::shake, "both.app", std::nullopt, GestureMode::combined, Modifier::option | Modifier::command)});
    // The keyed rule needs keyA held. The keyless rule catches every other state, including keyS
    // held, because it comes second and the keyed one does not match.
    const auto keyedRules = settings(GestureMode::combined, {rule(Mod::none, G::shake, "a.app", keyA),
                                                             rule(Mod::none, G::shake, "bare.app")});
    // Simple movement makes the rule take circles as shakes, so its result names G::shake.
    const auto simpleRule = settings(GestureMode::combined,
                                     {rule(Mod::control, G::shake, "simple.app", std::nullopt, GestureMode::simple)});
    // Rules are searched in list order. A binding is used only when no rule matches, no modifier
    // other than capsLock is held and no key is held. Vertical and horizontal input use the shake
    // binding; circles use the circle binding, or the shake binding in simple mode. A disabled
    // binding ends the search with no fallback.
    const std::vector<Case> cases = {
        {"command rule, command held", commandRule, G::vertical, Modifier::command, {}, R{app("command.app"), G::shake}},
        {"command rule, command and shift held", commandRule, G::vertical, Modifier::command | Modifier::shift, {},
         std::nullopt},
        {"caps lock is not a modifier", commandRule, G::horizontal, Modifier::command | capsLock, {},
         R{app("command.app"), G::shake}},
        {"triggerFlags, exactly option and command", optionCommandRule, G::horizontal,
         Modifier::option | Modifier::command | capsLock | 0x800000, {}, R{app("both.app"), G::shake}},
        {"triggerFlags, option alone", optionCommandRule, G::horizontal, Modifier::option, {}, std::nullopt},
        {"triggerFlags, one modifier too many", optionCommandRule, G::horizontal,
         Modifier::option | Modifier::command | Modifier::shift, {}, std::nullopt},
        {"held A picks the keyed rule", keyedRules, G::vertical, 0, {keyA}, R{app("a.app"), G::shake}},
        {"nothing held picks the keyless rule", keyedRules, G::vertical, 0, {}, R{app("bare.app"), G::shake}},
        {"another key held picks the keyless rule", keyedRules, G::vertical, 0, {keyS}, R{app("bare.app"), G::shake}},
        {"bare vertical shake uses the shake binding", settings(), G::vertical, 0, {}, R{app("shake.app"), G::shake}},
        {"option held with no option rule", settings(), G::vertical, Modifier::option, {}, std::nullopt},
        {"a held rule key keeps the binding out", settings(), G::vertical, 0, {keyA}, std::nullopt},
        {"caps lock alone still counts as bare", settings(), G::horizontal, capsLock, {}, R{app("shake.app"), G::shake}},
        {"combined circle uses its own binding", settings(), G::circle, 0, {}, R{app("circle.app"), G::circle}},
        {"simple circle uses the shake binding", settings(GestureMode::simple), G::circle, 0, {},
         R{app("shake.app"), G::shake}},
        {"extended behaves as combined", settings(GestureMode::extended), G::circle, 0, {},
         R{app("circle.app"), G::circle}},
        {"disabled circle binding does not fall back to shake", withBinding(settings(), G::circle, false), G::circle, 0,
         {}, std::nullopt},
        {"disabled shake binding", withBinding(settings(), G::shake, false), G::horizontal, 0, {}, std::nullopt},
        {"horizontal binding is never used directly", withBinding(settings(), G::shake, false), G::horizontal, 0, {},
         std::nullopt},
        {"keyless rule without modifier takes the bare gesture",
         settings(GestureMode::combined, {rule(Mod::none, G::horizontal, "rule.app")}), G::vertical, 0, {},
         R{app("rule.app"), G::shake}},
        {"circle rule ignores shakes", settings(GestureMode::combined, {rule(Mod::command, G::circle, "c.app")}),
         G::horizontal, Modifier::command, {}, std::nullopt},
        {"simple rule takes circles as shake", simpleRule, G::circle, Modifier::control, {},
         R{app("simple.app"), G::shake}},
        {"first of two equal rules wins",
         settings(GestureMode::combined, {rule(Mod::command, G::shake, "first.app"),
                                          rule(Mod::command, G::vertical, "second.app")}),
         G::vertical, Modifier::command, {}, R{app("first.app"), G::shake}},
        {"feature off", commandRule, G::vertical, Modifier::command, {}, std::nullopt, false, false},
        {"frontmost app ignored", commandRule, G::vertical, Modifier::command, {}, std::nullopt, true, true},
        {"feature off, bare", settings(), G::vertical, 0, {}, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The feature switch and the ignored flag override everything, even a matching rule.
        auto result = c.settings.resolution(c.gesture, c.flags, c.held, c.enabled, c.ignored);
        EXPECT_EQ(result, c.expected);
        // resolve must agree with resolution, keeping only the action.
        auto action = c.settings.resolve(c.gesture, c.flags, c.held, c.enabled, c.ignored);
        EXPECT_EQ(action, c.expected ? std::optional(c.expected->action) : std::nullopt);
    }
}

// This overload takes a ShakeAction::Modifier instead of raw flags. Mod::none reaches the bare
// binding, a modifier with no rule gives nothing, and an absent modifier never matches.
TEST(MotionSettingsResolution, ResolveByModifierUsesItsFlagsAndNeedsOne) {
    auto s = settings(GestureMode::combined, {rule(Mod::command, G::shake, "command.app")});
    EXPECT_EQ(s.resolve(G::vertical, std::optional(Mod::command), {}, true, false), app("command.app"));
    EXPECT_EQ(s.resolve(G::vertical, std::optional(Mod::none), {}, true, false), app("shake.app"));
    EXPECT_EQ(s.resolve(G::vertical, std::optional(Mod::shift), {}, true, false), std::nullopt);
    EXPECT_EQ(s.resolve(G::vertical, std::optional<Mod>(), {}, true, false), std::nullopt);
}

// ---- defaults, bindings, recognised gestures ----

TEST(MotionSettings, DefaultsAreFourEnabledAppBindingsInCombinedMode) {
    // The first argument fills the horizontal and shake bindings and the second the vertical one.
    // With std::nullopt the vertical action has no bundleID, and the key is left out of the JSON
    // rather than written as null. Circle gets a fixed bundle ID.
    auto s = MotionSettings::defaults("com.openai.chat", std::nullopt);
    EXPECT_EQ(encodeJson(s),
              R"({"mode":"combined","gestures":[)"
              R"({"gesture":"horizontal","enabled":true,"action":{"kind":"app","bundleID":"com.openai.chat"}},)"
              R"({"gesture":"vertical","enabled":true,"action":{"kind":"app"}},)"
              R"({"gesture":"circle","enabled":true,"action":{"kind":"app","bundleID":"com.apple.Notes"}},)"
              R"({"gesture":"shake","enabled":true,"action":{"kind":"app","bundleID":"com.openai.chat"}}],)"
              R"("shortcuts":[],"hideOnRepeat":true,"appearance":"system"})");
    // Either argument pattern exposes only shake and circle; horizontal and vertical remain stored
    // bindings.
    for (const auto& d : {s, MotionSettings::defaults(std::nullopt, "claude")}) {
        EXPECT_EQ(d.visibleGestures(), (std::vector<G>{G::shake, G::circle}));
        EXPECT_TRUE(d.accepts(G::shake));
        EXPECT_TRUE(d.accepts(G::circle));
        EXPECT_EQ(d.recognizedGestures(), (std::set<G>{G::shake, G::circle}));
    }
}

// binding() returns the first binding of the gesture, or an empty result when there is none, and
// accepts() is then false.
TEST(MotionSettings, BindingIsTheFirstOfItsGesture) {
    auto s = settings();
    s.gestures.push_back(GestureBinding::opening(G::shake, "later.app", true));
    EXPECT_EQ(s.binding(G::shake)->action, app("shake.app"));
    s.gestures.clear();
    EXPECT_FALSE(s.binding(G::shake));
    EXPECT_FALSE(s.accepts(G::shake));
}

// accepts() holds only for shake and, outside simple mode, circle. Horizontal and vertical are
// never accepted even when enabled.
TEST(MotionSettings, AcceptsOnlyEnabledShakeAndNonSimpleCircle) {
    auto s = settings();
    EXPECT_FALSE(s.accepts(G::horizontal)); // even though its binding is enabled
    EXPECT_FALSE(s.accepts(G::vertical));
    EXPECT_FALSE(settings(GestureMode::simple).accepts(G::circle));
    EXPECT_EQ(settings(GestureMode::simple).visibleGestures(), std::vector<G>{G::shake});
    EXPECT_EQ(settings(GestureMode::extended).visibleGestures(), (std::vector<G>{G::shake, G::circle}));
}

// recognizedGestures is the set of gestures the settings can act on. Circles join it when a circle
// binding is enabled outside simple mode or any circle rule exists. They also join when a shake
// binding or shake rule uses simple movement, since circles then count as shakes.
TEST(MotionSettings, RecognizedGestures) {
    // Turns off the shake and circle bindings only. Horizontal and vertical stay enabled, and the
    // empty results show they add nothing.
    const auto off = [](GestureMode mode) {
        return withBinding(withBinding(settings(mode), G::shake, false), G::circle, false);
    };
    struct Case {
        const char* what;
        MotionSettings settings;
        std::set<G> expected;
    };
    const std::vector<Case> cases = {
        {"simple with shake on: circles make shakes", settings(GestureMode::simple), {G::shake, G::circle}},
        {"simple with shake off", off(GestureMode::simple), {}},
        {"simple: an enabled circle binding is not used", withBinding(settings(GestureMode::simple), G::shake, false),
         {}},
        {"combined, circle off", withBinding(settings(), G::circle, false), {G::shake}},
        {"everything off", off(GestureMode::combined), {}},
        {"a circle rule wants circles even with the binding off",
         [&] {
             auto s = off(GestureMode::combined);
             s.shortcuts = {rule(Mod::command, G::circle, "c.app")};
             return s;
         }(),
         {G::circle}},
        {"a vertical rule is a shake rule",
         [&] {
             auto s = off(GestureMode::combined);
             s.shortcuts = {rule(Mod::command, G::vertical, "v.app", std::nullopt, std::nullopt)};
             return s;
         }(),
         {G::shake}},
        {"a simple rule wants circles too",
         [&] {
             auto s = off(GestureMode::combined);
             s.shortcuts = {rule(Mod::command, G::shake, "s.app", std::nullopt, GestureMode::simple)};
             return s;
         }(),
         {G::shake, G::circle}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.settings.recognizedGestures(), c.expected) << c.what;
}

// ---- migration ----

TEST(MotionSettingsMigration, BindingsAndModeReachTheCombinedForm) {
    // Without a shake binding, migration appends one. It copies the horizontal binding's action
    // and enabled state, or else appends an empty disabled binding. Extended mode always becomes
    // combined. Simple mode becomes combined only when a shake binding had to be added.
    struct Case {
        const char* what;
        GestureMode mode;
        std::vector<GestureBinding> before;
        GestureMode expectedMode;
        std::vector<GestureBinding> expected;
    };
    const auto h = GestureBinding::opening(G::horizontal, "h.app", true);
    const auto hOff = GestureBinding::opening(G::horizontal, "h.app", false);
    const auto c = GestureBinding::opening(G::circle, "c.app", true);
    const auto s = GestureBinding::opening(G::shake, "s.app", true);
    // What migration appends when there is no horizontal binding to copy.
    const GestureBinding emptyShake{G::shake, false, GestureAction::withBundleID(std::nullopt)};
    const std::vector<Case> cases = {
        {"shake copied from horizontal, simple becomes combined", GestureMode::simple, {h, c}, GestureMode::combined,
         {h, c, GestureBinding::opening(G::shake, "h.app", true)}},
        {"a disabled horizontal gives a disabled shake", GestureMode::extended, {hOff}, GestureMode::combined,
         {hOff, GestureBinding::opening(G::shake, "h.app", false)}},
        {"no horizontal: an empty disabled shake", GestureMode::simple, {c}, GestureMode::combined, {c, emptyShake}},
        {"nothing at all", GestureMode::combined, {}, GestureMode::combined, {emptyShake}},
        {"shake present: extended becomes combined", GestureMode::extended, {s}, GestureMode::combined, {s}},
        {"shake present: simple stays simple", GestureMode::simple, {s, c}, GestureMode::simple, {s, c}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        MotionSettings settings;
        settings.mode = k.mode;
        settings.gestures = k.before;
        settings.migrateCombinedShake();
        EXPECT_EQ(settings.mode, k.expectedMode);
        EXPECT_EQ(settings.gestures, k.expected);
        // A second run must change nothing.
        auto once = settings;
        settings.migrateCombinedShake();
        EXPECT_EQ(settings, once);
    }
}

// Horizontal and vertical rules become shake rules. Movement becomes combined unless a circle or
// shake rule already has simple or combined movement, which is kept. A horizontal rule with simple
// movement still becomes combined.
TEST(MotionSettingsMigration, RulesGetTheirEffectiveGestureAndCombinedMovement) {
    struct Case {
        G gesture;
        std::optional<GestureMode> movement;
        G expectedGesture;
        std::optional<GestureMode> expectedMovement;
    };
    const std::vector<Case> cases = {
        {G::vertical, GestureMode::extended, G::shake, GestureMode::combined},
        {G::horizontal, std::nullopt, G::shake, GestureMode::combined},
        {G::horizontal, GestureMode::simple, G::shake, GestureMode::combined},
        {G::circle, std::nullopt, G::circle, GestureMode::combined},
        {G::circle, GestureMode::extended, G::circle, GestureMode::combined},
        {G::shake, std::nullopt, G::shake, GestureMode::combined},
        // Already current: left alone.
        {G::circle, GestureMode::simple, G::circle, GestureMode::simple},
        {G::shake, GestureMode::simple, G::shake, GestureMode::simple},
        {G::circle, GestureMode::combined, G::circle, GestureMode::combined},
        {G::shake, GestureMode::combined, G::shake, GestureMode::combined},
    };
    MotionSettings s = settings();
    // All rules share modifier, key and target, so only gesture and movement vary. Ids come from
    // GestureRule's own default and must survive.
    for (const auto& c : cases) s.shortcuts.push_back(rule(Mod::option, c.gesture, "x.app", keyA, c.movement));
    const auto before = s.shortcuts;
    s.migrateCombinedShake();
    // Nothing is dropped or merged. The first two rules become identical apart from their ids and
    // both stay.
    ASSERT_EQ(s.shortcuts.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.shortcuts[i].gesture, cases[i].expectedGesture);
        EXPECT_EQ(s.shortcuts[i].movement, cases[i].expectedMovement);
        // Everything else, the id included, is kept.
        EXPECT_EQ(s.shortcuts[i].id, before[i].id);
        EXPECT_EQ(s.shortcuts[i].keyCode, before[i].keyCode);
        EXPECT_EQ(s.shortcuts[i].action, before[i].action);
    }
    // A second run must leave the rules exactly as the first left them.
    auto once = s;
    s.migrateCombinedShake();
    EXPECT_EQ(s, once);
}

// ---- rule checks ----

TEST(MotionSettings, DuplicateRule) {
    // duplicateRule(i) is true when an earlier rule overlaps rule i. Both must share the effective
    // gesture: vertical and horizontal are shakes, and a simple rule and a circle rule overlap in
    // either order. They need the same effective modifiers, where a modifier equals triggerFlags
    // holding just it, capsLock aside. They need the same key, or both keyless. Index 0 and any
    // index outside the list give false.
    struct Case {
        const char* what;
        std::vector<GestureRule> rules;
        std::ptrdiff_t index;
        bool duplicate;
    };
    const std::vector<Case> cases = {
        {"same gesture and modifier", {rule(Mod::command, G::shake, "a"), rule(Mod::command, G::shake, "b")}, 1, true},
        {"the first is never a duplicate",
         {rule(Mod::command, G::shake, "a"), rule(Mod::command, G::shake, "b")},
         0,
         false},
        {"vertical and horizontal are both shakes",
         {rule(Mod::command, G::vertical, "a"), rule(Mod::command, G::horizontal, "b")},
         1,
         true},
        {"shake and circle differ", {rule(Mod::command, G::shake, "a"), rule(Mod::command, G::circle, "b")}, 1, false},
        {"an earlier simple rule covers circles",
         {rule(Mod::none, G::shake, "a", std::nullopt, GestureMode::simple), rule(Mod::none, G::circle, "b")},
         1,
         true},
        {"a later simple rule is covered by an earlier circle rule",
         {rule(Mod::none, G::circle, "a"), rule(Mod::none, G::shake, "b", std::nullopt, GestureMode::simple)},
         1,
         true},
        {"different modifiers", {rule(Mod::command, G::shake, "a"), rule(Mod::option, G::shake, "b")}, 1, false},
        {"modifier and equal triggerFlags are the same",
         {rule(Mod::option, G::shake, "a"),
          rule(Mod::none, G::shake, "b", std::nullopt, GestureMode::combined, Modifier::option | capsLock)},
         1,
         true},
        {"different keys", {rule(Mod::none, G::shake, "a", keyA), rule(Mod::none, G::shake, "b", keyS)}, 1, false},
        {"same key", {rule(Mod::none, G::shake, "a", keyA), rule(Mod::none, G::shake, "b", keyA)}, 1, true},
        {"key and no key", {rule(Mod::none, G::shake, "a", keyA), rule(Mod::none, G::shake, "b")}, 1, false},
        {"found past an unrelated rule",
         {rule(Mod::shift, G::shake, "a"), rule(Mod::option, G::circle, "x"), rule(Mod::shift, G::vertical, "b")},
         2,
         true},
        {"index past the end", {rule(Mod::command, G::shake, "a"), rule(Mod::command, G::shake, "b")}, 2, false},
        {"negative index", {rule(Mod::command, G::shake, "a"), rule(Mod::command, G::shake, "b")}, -1, false},
    };
    for (const auto& c : cases) {
        auto s = settings(GestureMode::combined, c.rules);
        EXPECT_EQ(s.duplicateRule(c.index), c.duplicate) << c.what;
    }
}

// shortcutConflict(k) is true when two or more active actions send k. These are enabled shake
// bindings, enabled circle bindings outside simple mode, and every rule regardless of the
// bindings. Shortcuts are compared on key, flags and second key as stored.
TEST(MotionSettings, ShortcutConflictCountsOnlyActiveActions) {
    const KeyShortcut copy(8, Modifier::command);
    const auto sends = [](KeyShortcut k) { return GestureAction::withShortcut(k); };
    const auto bindingSending = [&](G gesture, bool enabled, KeyShortcut k) {
        return GestureBinding{gesture, enabled, sends(k)};
    };
    const auto ruleSending = [&](KeyShortcut k) {
        // An option-shake rule whose app action is then replaced by the shortcut, so the empty
        // target never matters.
        auto r = rule(Mod::option, G::shake, "");
        r.action = sends(k);
        return r;
    };
    // Differs from copy only by the capsLock bit, and that alone keeps the two rules below from
    // conflicting.
    KeyShortcut strayBits = copy;
    strayBits.flags |= capsLock; // as decoded, unmasked
    struct Case {
        const char* what;
        GestureMode mode;
        std::vector<GestureBinding> bindings;
        std::vector<GestureRule> rules;
        bool conflict;
    };
    const std::vector<Case> cases = {
        {"shake and circle bindings", GestureMode::combined,
         {bindingSending(G::shake, true, copy), bindingSending(G::circle, true, copy)}, {}, true},
        {"one of them disabled", GestureMode::combined,
         {bindingSending(G::shake, true, copy), bindingSending(G::circle, false, copy)}, {}, false},
        {"the circle binding is unused in simple mode", GestureMode::simple,
         {bindingSending(G::shake, true, copy), bindingSending(G::circle, true, copy)}, {}, false},
        {"horizontal and vertical bindings never count", GestureMode::combined,
         {bindingSending(G::horizontal, true, copy), bindingSending(G::vertical, true, copy),
          bindingSending(G::shake, true, copy)},
         {}, false},
        {"a binding and a rule", GestureMode::combined, {bindingSending(G::shake, true, copy)}, {ruleSending(copy)},
         true},
        {"two rules, with every binding off", GestureMode::combined, {bindingSending(G::shake, false, copy)},
         {ruleSending(copy), ruleSending(copy)}, true},
        {"a second key makes another shortcut", GestureMode::combined, {},
         {ruleSending(copy), ruleSending(KeyShortcut(8, Modifier::command, 9))}, false},
        {"flags are compared as stored", GestureMode::combined, {}, {ruleSending(copy), ruleSending(strayBits)},
         false},
        {"one rule alone", GestureMode::combined, {}, {ruleSending(copy)}, false},
    };
    for (const auto& c : cases) {
        // Built field by field rather than through settings(), so only the listed bindings exist.
        MotionSettings s;
        s.mode = c.mode;
        s.gestures = c.bindings;
        s.shortcuts = c.rules;
        EXPECT_EQ(s.shortcutConflict(copy), c.conflict) << c.what;
    }
}

// ---- JSON ----

TEST(MotionSettingsJson, RoundTripKeepsOrderAndOptionals) {
    // The round trip includes both absent and present optionals: a rule with a key and no
    // movement, a rule with triggerFlags and simple movement, and a shortcut action with a second
    // key code.
    auto s = MotionSettings::defaults("org.gnome.TextEditor", "org.gnome.Calculator");
    s.mode = GestureMode::simple;
    s.hideOnRepeat = false;
    s.appearance = "dark";
    s.shortcuts = {rule(Mod::command, G::circle, "c.app", keyA, std::nullopt),
                   rule(Mod::none, G::shake, "s.app", std::nullopt, GestureMode::simple, 0x180000)};
    s.gestures[0].action = GestureAction::withShortcut(KeyShortcut(40, Modifier::command, 11));
    EXPECT_EQ(decodeJson<MotionSettings>(encodeJson(s)), s);
}

// Unknown keys at the top, inside a binding and inside an action are skipped. appearance keeps any
// string.
TEST(MotionSettingsJson, ExtraKeysAreIgnoredAtEveryLevel) {
    auto s = decodeJson<MotionSettings>(
        R"({"mode":"combined","future":1,"gestures":[{"gesture":"shake","enabled":true,"colour":"red",)"
        R"("action":{"kind":"app","bundleID":"a","extra":[]}}],"shortcuts":[],"hideOnRepeat":true,"appearance":"x"})");
    EXPECT_EQ(s.gestures, (std::vector<GestureBinding>{GestureBinding::opening(G::shake, "a", true)}));
    EXPECT_EQ(s.appearance, "x");
}

TEST(MotionSettingsJson, EveryFaultFailsTheWholeDecodeNamingTheKey) {
    // Every optional key is present, so each case below can remove or replace exactly one value.
    const Json valid = Json::parse(
        R"({"mode":"combined",)"
        R"("gestures":[{"gesture":"shake","enabled":true,"action":{"kind":"app","bundleID":"a"}}],)"
        R"("shortcuts":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","modifier":"command","keyCode":0,)"
        R"("gesture":"shake","action":{"kind":"shortcut","shortcut":{"keyCode":40,"flags":1048576}},)"
        R"("triggerFlags":1572864,"movement":"combined"}],)"
        R"("hideOnRepeat":true,"appearance":"system"})");
    ASSERT_NO_THROW(decodeValue<MotionSettings>(valid));

    struct Case {
        Json::json_pointer pointer;
        std::optional<Json> value; // none: the key is removed
        const char* path;
    };
    // A missing required key, a wrong type, an unknown enumeration string, and an out-of-range or
    // fractional number each fail. The error path uses dots and [index], not the pointer's
    // slashes.
    const std::vector<Case> cases = {
        {Json::json_pointer("/mode"), std::nullopt, "mode"},
        {Json::json_pointer("/gestures"), std::nullopt, "gestures"},
        {Json::json_pointer("/shortcuts"), std::nullopt, "shortcuts"},
        {Json::json_pointer("/hideOnRepeat"), std::nullopt, "hideOnRepeat"},
        {Json::json_pointer("/appearance"), std::nullopt, "appearance"},
        {Json::json_pointer("/mode"), Json("advanced"), "mode"},
        {Json::json_pointer("/hideOnRepeat"), Json("yes"), "hideOnRepeat"},
        {Json::json_pointer("/appearance"), Json(nullptr), "appearance"},
        {Json::json_pointer("/gestures"), Json::object(), "gestures"},
        {Json::json_pointer("/gestures/0/gesture"), Json("wiggle"), "gestures[0].gesture"},
        {Json::json_pointer("/gestures/0/enabled"), std::nullopt, "gestures[0].enabled"},
        {Json::json_pointer("/gestures/0/enabled"), Json(1), "gestures[0].enabled"},
        {Json::json_pointer("/gestures/0/action"), Json("a"), "gestures[0].action"},
        {Json::json_pointer("/gestures/0/action/kind"), std::nullopt, "gestures[0].action.kind"},
        {Json::json_pointer("/gestures/0/action/kind"), Json("url"), "gestures[0].action.kind"},
        {Json::json_pointer("/gestures/0/action/bundleID"), Json(5), "gestures[0].action.bundleID"},
        {Json::json_pointer("/shortcuts/0/id"), std::nullopt, "shortcuts[0].id"},
        {Json::json_pointer("/shortcuts/0/id"), Json("not-a-uuid"), "shortcuts[0].id"},
        {Json::json_pointer("/shortcuts/0/modifier"), Json("alt"), "shortcuts[0].modifier"},
        {Json::json_pointer("/shortcuts/0/keyCode"), Json(65536), "shortcuts[0].keyCode"},
        {Json::json_pointer("/shortcuts/0/keyCode"), Json(-1), "shortcuts[0].keyCode"},
        {Json::json_pointer("/shortcuts/0/gesture"), std::nullopt, "shortcuts[0].gesture"},
        {Json::json_pointer("/shortcuts/0/triggerFlags"), Json(-1), "shortcuts[0].triggerFlags"},
        {Json::json_pointer("/shortcuts/0/triggerFlags"), Json(1.5), "shortcuts[0].triggerFlags"},
        {Json::json_pointer("/shortcuts/0/movement"), Json("diagonal"), "shortcuts[0].movement"},
        {Json::json_pointer("/shortcuts/0/action/shortcut/keyCode"), Json(70000), "shortcuts[0].action.shortcut.keyCode"},
        {Json::json_pointer("/shortcuts/0/action/shortcut/keyCode"), Json(4.5), "shortcuts[0].action.shortcut.keyCode"},
        {Json::json_pointer("/shortcuts/0/action/shortcut/flags"), Json(-131072), "shortcuts[0].action.shortcut.flags"},
        {Json::json_pointer("/shortcuts/0/action/shortcut/flags"), std::nullopt, "shortcuts[0].action.shortcut.flags"},
        {Json::json_pointer("/shortcuts/0/action/shortcut/secondKeyCode"), Json("11"),
         "shortcuts[0].action.shortcut.secondKeyCode"},
    };
    for (const auto& c : cases) {
        Json broken = valid;
        // Replacing writes at the pointer; removal erases the last token from its parent object.
        if (c.value) broken[c.pointer] = *c.value;
        else broken[c.pointer.parent_pointer()].erase(c.pointer.back());
        // Decoding into a value that already holds settings must leave it untouched.
        auto target = MotionSettings::defaults("kept", "kept");
        const auto before = target;
        try {
            // from_json is called directly on a filled value so the test can see whether a failed
            // decode touched it.
            from_json(broken, target);
            ADD_FAILURE() << broken.dump() << " decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.path(), c.path) << e.what();
        }
        // No field may change on failure. A fault late in the document, such as in the shortcut
        // flags, must not leave earlier fields like mode already replaced.
        EXPECT_EQ(target, before) << c.path;
    }
}

} // namespace
} // namespace kavo
