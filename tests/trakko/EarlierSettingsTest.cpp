/*
 * Tests how settings saved by an earlier build are imported into MotionSettings, from a JSON list
 * of actions and from a JSON object that holds the appearance. Each case starts from the defaults
 * built by startingPoint, runs one import, and compares the result with a fresh copy of those
 * defaults. Input that cannot be read must leave the settings exactly as they were.
 */
#include "trakko/EarlierSettings.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

// Each test builds a fresh copy of the same defaults, so anything the import changed shows up as a
// difference.
MotionSettings startingPoint() {
    return MotionSettings::defaults("chat.desktop", "claude.desktop");
}

TEST(EarlierSettingsActions, plainEntryOpensFromHorizontalAndKeyedEntriesBecomeRules) {
    const std::vector<ShakeAction> actions{
        {ShakeAction::Modifier::option, 12, "firefox.desktop"},
        {ShakeAction::Modifier::none, std::nullopt, "org.gnome.TextEditor"},
        {ShakeAction::Modifier::none, std::nullopt, "second-plain.desktop"},
        {ShakeAction::Modifier::none, 3, "keyed.desktop"},
    };
    MotionSettings settings = startingPoint();
    // The extra empty rule shows that the import replaces the shortcut list; if it appended, the
    // size would be 3 instead of 2.
    settings.shortcuts.push_back(GestureRule{}); // replaced, not kept
    EarlierSettings::importActions(settings, encodeJson(actions));

    MotionSettings expected = startingPoint();
    // Only the first entry with no key code becomes the first gesture's action;
    // "second-plain.desktop" is dropped.
    expected.gestures[0].action = GestureAction::withBundleID("org.gnome.TextEditor");
    EXPECT_EQ(settings.gestures, expected.gestures);

    ASSERT_EQ(settings.shortcuts.size(), 2u);
    // Rules come from the entries that have a key code (indexes 0 and 3), in their input order.
    const std::vector<ShakeAction> keyed{actions[0], actions[3]};
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        const GestureRule& rule = settings.shortcuts[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(rule.modifier, keyed[i].modifier);
        EXPECT_EQ(rule.keyCode, keyed[i].keyCode);
        EXPECT_EQ(rule.gesture, Gesture::horizontal);
        EXPECT_EQ(rule.action, GestureAction::withBundleID(keyed[i].bundleID));
        EXPECT_EQ(rule.triggerFlags, std::nullopt);
        EXPECT_EQ(rule.movement, std::nullopt);
        // Every rule needs its own non-nil id; the check below also requires the two ids to
        // differ.
        EXPECT_NE(rule.id, Uuid());
    }
    EXPECT_NE(settings.shortcuts[0].id, settings.shortcuts[1].id);
}

TEST(EarlierSettingsActions, onlyPlainEntriesLeaveNoRulesAndUnreadableDataChangesNothing) {
    MotionSettings settings = startingPoint();
    settings.shortcuts.push_back(GestureRule{});
    // With no key code in any entry, no rules are made, and the pre-added rule is still removed.
    EarlierSettings::importActions(settings, R"([{"modifier":"none","bundleID":"a.desktop"}])");
    EXPECT_TRUE(settings.shortcuts.empty());
    EXPECT_EQ(settings.gestures[0].action, GestureAction::withBundleID("a.desktop"));

    // The bad inputs are not JSON, an object instead of a list, and an unknown modifier name. The
    // whole settings, including the pre-added rule, must come out equal, so no part of a bad
    // import is applied.
    for (const char* bytes : {"not json", R"({"modifier":"none"})", R"([{"modifier":"hyper"}])"}) {
        SCOPED_TRACE(bytes);
        MotionSettings untouched = startingPoint();
        untouched.shortcuts.push_back(GestureRule{});
        const MotionSettings before = untouched;
        EarlierSettings::importActions(untouched, bytes);
        EXPECT_EQ(untouched, before);
    }
}

TEST(EarlierSettingsAppearance, readsOnlyAStringAppearanceFromAnObject) {
    struct Case {
        const char* bytes;
        const char* appearance;
    };
    // Appearance starts as "light". An object with a string value sets it. An object whose value
    // is missing or not a string resets it to "system". Input that is not an object leaves "light"
    // as it is.
    const Case cases[] = {
        {R"({"appearance":"dark","model":"gpt"})", "dark"},
        {R"({"appearance":3})", "system"},
        {R"({"model":"gpt"})", "system"},
        {"not json", "light"},
        {R"(["appearance","dark"])", "light"},
        {R"("dark")", "light"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        MotionSettings settings = startingPoint();
        settings.appearance = "light";
        EarlierSettings::importAppearance(settings, c.bytes);
        EXPECT_EQ(settings.appearance, c.appearance);
    }
}

} // namespace
} // namespace kavo
