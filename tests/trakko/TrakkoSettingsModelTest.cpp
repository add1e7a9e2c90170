/*
 * Tests the settings model page by page through SettingsFixture. The fixture looks up controls by
 * page index and key, and it records defaults writes, store change notices (`changes`) and
 * view-only refreshes (`modelChanges`). Each test drives a control through chosen, toggled,
 * pressed or a CustomValue's changed callback. It then reads the store, or fetches the control
 * again to see the rebuilt state. Texts are Danish unless the fixture is given English. The later
 * tests cover the standalone helpers: the app pop-up, LetterFilter and ShortcutEditorModel over a
 * fake keyboard layout.
 */
#include "trakko/TrakkoSettingsModel.h"

#include "core/GestureRule.h"
#include "tests/trakko/SettingsFixture.h"
#include "trakko/AppPopupModel.h"
#include "trakko/GestureCardItem.h"
#include "trakko/Keyboard.h"
#include "trakko/LetterFilter.h"
#include "trakko/ShortcutEditorModel.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

using testing::mailID;
using testing::notesID;
using testing::SettingsFixture;

// Page indexes, as f.control and f.model->page take them.
constexpr int gestures = 0;
constexpr int shortcuts = 1;
constexpr int ignored = 2;
constexpr int general = 3;

std::vector<GestureCardItem> cards(const SettingsFixture& f) {
    const auto control = f.control(gestures, "cards");
    // The cards travel in the control's `custom` field. any_cast throws std::bad_any_cast if the
    // stored type differs.
    return std::any_cast<CustomValue<std::vector<GestureCardItem>>>(control.custom).value;
}

std::vector<std::string> titles(const std::vector<PopupItem>& items) {
    std::vector<std::string> out;
    // Separators become "---", so the expected title lists show where the separator falls.
    for (const auto& item : items)
        out.push_back(item.type == PopupItem::Type::separator ? "---" : item.title);
    return out;
}

// --- Gestures page ---

TEST(TrakkoSettingsGestures, ModeSegmentsPickTheModeTheFirstVisibleGestureAndTheCards) {
    struct Case {
        GestureMode start;
        Gesture selected;
        int segment;
        GestureMode mode;
        std::vector<Gesture> shown;
        int width;
    };
    // Segment 1 gives combined mode, with two cards of width 291. Segment 0 gives simple mode,
    // with one card of width 190. The third case re-picks the current mode. Height is 102 in every
    // case.
    const Case cases[] = {
        {GestureMode::simple,
         Gesture::shake,
         1,
         GestureMode::combined,
         {Gesture::shake, Gesture::circle},
         291},
        {GestureMode::combined, Gesture::circle, 0, GestureMode::simple, {Gesture::shake}, 190},
        {GestureMode::combined,
         Gesture::circle,
         1,
         GestureMode::combined,
         {Gesture::shake, Gesture::circle},
         291},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        f.store->motion.mode = c.start;
        // Picks the circle card, which is index 1, when the case starts with circle. The assertion
        // below confirms the selection took.
        f.control(gestures, "cards").chosen(c.selected == Gesture::circle ? 1 : 0);
        ASSERT_EQ(f.model->selectedGesture(), c.selected);

        f.control(gestures, "mode").chosen(c.segment);

        EXPECT_EQ(f.store->motion.mode, c.mode);
        EXPECT_EQ(f.model->selectedGesture(), Gesture::shake) << "the mode's first visible gesture";
        EXPECT_EQ(f.control(gestures, "mode").selected, c.segment);
        std::vector<Gesture> shown;
        for (const auto& card : cards(f)) {
            shown.push_back(card.gesture);
            EXPECT_EQ(card.width, c.width);
            EXPECT_EQ(card.height, 102);
        }
        EXPECT_EQ(shown, c.shown);
        // Exactly one write per pick, even when the mode doesn't change.
        EXPECT_EQ(f.defaults.writes, std::vector<std::string>{"motionSettingsV3"});
        EXPECT_GE(f.changes, 1) << "the running feature hears of the new mode";
    }
}

TEST(TrakkoSettingsGestures, CardsSummariseAndSelect) {
    SettingsFixture f;
    // Binds circle to an ID that is not installed and turns the shake binding off.
    f.store->setBinding(Gesture::circle, GestureAction::withBundleID("gone.app"), true);
    f.store->setBinding(Gesture::shake, std::nullopt, false);
    // Setup writes are dropped, so the check at the end covers the card pick alone.
    f.defaults.writes.clear();
    auto shown = cards(f);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].summary, "Slået fra");
    EXPECT_FALSE(shown[0].enabled);
    EXPECT_EQ(shown[1].summary, "Ikke installeret");
    // Shake's card starts selected.
    EXPECT_EQ(shown[0].accessibleValue, "Valgt");
    EXPECT_EQ(shown[1].accessibleName, "Cirkel, Ikke installeret");

    f.control(gestures, "cards").chosen(1);
    // Selecting a card changes only the view: one model change, and no defaults write.
    EXPECT_EQ(f.modelChanges, 1) << "a picked card is not a store change; the view is told";
    shown = cards(f);
    EXPECT_TRUE(shown[1].selected);
    EXPECT_EQ(shown[1].accessibleValue, "Valgt");
    EXPECT_EQ(shown[0].accessibleValue, "");
    EXPECT_TRUE(f.defaults.writes.empty());
}

TEST(TrakkoSettingsGestures,
     TryActionIsEnabledOnlyForACompleteActionOfAnEnabledBindingWithTheFeatureOn) {
    struct Case {
        const char* name;
        bool feature;
        bool binding;
        GestureAction action;
        bool enabled;
    };
    // The button needs the feature on, the binding on and a complete action. A complete action has
    // an app ID, or a shortcut whose key is not a modifier, as the key 56 case shows.
    const Case cases[] = {
        {"app chosen", true, true, GestureAction::withBundleID(notesID), true},
        {"no app", true, true, GestureAction::withBundleID(std::nullopt), false},
        {"feature off", false, true, GestureAction::withBundleID(notesID), false},
        {"binding off", true, false, GestureAction::withBundleID(notesID), false},
        {"shortcut set", true, true,
         GestureAction::withShortcut(KeyShortcut(11, Modifier::control)), true},
        {"no key chosen", true, true, GestureAction::withShortcut(std::nullopt), false},
        {"modifier key as key", true, true, GestureAction::withShortcut(KeyShortcut(56, 0)), false},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        f.store->setEnabled(c.feature);
        f.store->setBinding(Gesture::shake, c.action, c.binding);
        EXPECT_EQ(f.control(gestures, "binding.test").enabled, c.enabled) << c.name;
    }
}

TEST(TrakkoSettingsGestures, TryActionRunsTheSelectedGesture) {
    SettingsFixture f;
    std::vector<Gesture> tried;
    // Replaced so the test records the gesture instead of running its action.
    f.model->testGesture = [&tried](Gesture g) { tried.push_back(g); };
    // Index 1 is the circle card here, as the expected result shows.
    f.control(gestures, "cards").chosen(1);
    f.control(gestures, "binding.test").pressed();
    EXPECT_EQ(tried, std::vector<Gesture>{Gesture::circle});
}

TEST(TrakkoSettingsGestures, ActionKindSwitchKeepsTheAppAndTheShortcut) {
    SettingsFixture f;
    const KeyShortcut keys(11, Modifier::control);
    // The action carries both an app and a shortcut. Switching its kind must keep the one not in
    // use.
    f.store->setBinding(Gesture::shake, GestureAction{GestureAction::Kind::app, notesID, keys},
                        true);

    // Kind 1 shows the shortcut control in place of the app pop-up. Kind 0 switches back.
    f.control(gestures, "binding.kind").chosen(1);
    EXPECT_EQ(f.store->motion.binding(Gesture::shake)->action,
              (GestureAction{GestureAction::Kind::shortcut, notesID, keys}));
    EXPECT_TRUE(f.has(gestures, "binding.shortcut"));
    EXPECT_FALSE(f.has(gestures, "binding.app"));

    f.control(gestures, "binding.kind").chosen(0);
    EXPECT_EQ(f.store->motion.binding(Gesture::shake)->action,
              (GestureAction{GestureAction::Kind::app, notesID, keys}));
    const auto app = f.control(gestures, "binding.app");
    // `selected` indexes `items`. The title shown is the catalog's name for notesID.
    EXPECT_EQ(app.items.at(static_cast<std::size_t>(app.selected)).title, "Text Editor")
        << "the app stays chosen";
}

TEST(TrakkoSettingsGestures, ASharedShortcutShowsTheOrangeWarning) {
    SettingsFixture f;
    const KeyShortcut keys(11, Modifier::control);
    f.store->setBinding(Gesture::shake, GestureAction::withShortcut(keys), true);
    EXPECT_FALSE(f.control(gestures, "binding.conflict").visible);

    // The same shortcut on a second binding makes the warning appear.
    f.store->setBinding(Gesture::circle, GestureAction::withShortcut(keys), true);
    const auto warning = f.control(gestures, "binding.conflict");
    EXPECT_TRUE(warning.visible);
    EXPECT_EQ(warning.tone, Tone::orange);
    EXPECT_EQ(warning.text, "Denne genvej bruges af flere bevægelser.");
}

TEST(TrakkoSettingsGestures, EnglishPicksTheEnglishTexts) {
    SettingsFixture f(AppLanguage::english);
    EXPECT_EQ(f.control(gestures, "mode").labels,
              (std::vector<std::string>{"All movement", "Shake + circle"}));
    EXPECT_EQ(f.control(gestures, "binding.test").text, "Try action");
    EXPECT_EQ(f.model->headerSwitch().accessibleName, "Enable Redar");
}

// --- the app pop-up ---

TEST(AppPopup, ListsTheAppsAMissingChoiceAndOther) {
    SettingsFixture f;
    struct Case {
        std::optional<std::string> selected;
        bool includeNone;
        std::vector<std::string> titles;
        int shown;
    };
    // includeNone makes the first item a "none" entry rather than an add prompt. An uninstalled ID
    // gets its own entry before the separator, and `shown` points at it (index 3). The last item
    // is always "other".
    const Case cases[] = {
        {std::nullopt, true, {"Ingen", "Evolution", "Text Editor", "---", "Andet…"}, 0},
        {mailID, true, {"Ingen", "Evolution", "Text Editor", "---", "Andet…"}, 1},
        {"gone.app",
         true,
         {"Ingen", "Evolution", "Text Editor", "gone.app (ikke installeret)", "---", "Andet…"},
         3},
        {std::nullopt, false, {"+ Tilføj app…", "Evolution", "Text Editor", "---", "Andet…"}, 0},
    };
    for (const auto& c : cases) {
        AppPopupModel popup(*f.catalog, c.selected, c.includeNone, AppLanguage::danish);
        EXPECT_EQ(titles(popup.items()), c.titles);
        EXPECT_EQ(popup.selected(), c.shown);
        EXPECT_EQ(popup.choice(static_cast<int>(c.titles.size()) - 1).pick,
                  AppPopupModel::Pick::other);
    }
}

TEST(AppPopup, OtherAsksForAFileReportsTheAppAndBringsTheViewUpToDateEitherWay) {
    SettingsFixture f;
    // Installed before the panel answer, so the chosen path resolves to this ID.
    f.installed.apps.push_back({"org.kde.kate", "Kate", "/opt/kate.desktop", {}});
    const auto other = [&f] {
        const auto popup = f.control(gestures, "binding.app");
        // The last item is "other", which opens a file panel.
        popup.chosen(static_cast<int>(popup.items.size()) - 1);
    };

    other();
    ASSERT_EQ(f.dialogs.filePanels.size(), 1u);
    // A cancelled panel. The reply is delivered only once the queue runs.
    f.dialogs.answerFile(std::nullopt, 0);
    f.queue.runUntilIdle();
    EXPECT_EQ(f.modelChanges, 1) << "a cancelled panel still brings the pop-up back";
    EXPECT_EQ(f.store->motion.binding(Gesture::shake)->action.bundleID, std::nullopt);

    other();
    f.dialogs.answerFile("/opt/kate.desktop", 1);
    f.queue.runUntilIdle();
    // The chosen file's path resolves through the installed apps to the bundle ID.
    EXPECT_EQ(f.store->motion.binding(Gesture::shake)->action.bundleID, "org.kde.kate");
    EXPECT_EQ(f.modelChanges, 2);
}

// --- Shortcuts page ---

TEST(TrakkoSettingsShortcuts, ANewRuleIsOptionShakeOrCircleOpeningNoApp) {
    SettingsFixture f;
    // A new rule starts as option plus shake in combined mode, with no letter, no trigger flags
    // and no app.
    f.control(shortcuts, "rule.add").pressed();
    ASSERT_EQ(f.store->motion.shortcuts.size(), 1u);
    const GestureRule& rule = f.store->motion.shortcuts[0];
    EXPECT_EQ(rule.modifier, ShakeAction::Modifier::option);
    EXPECT_EQ(rule.keyCode, std::nullopt);
    EXPECT_EQ(rule.gesture, Gesture::shake);
    EXPECT_EQ(rule.movement, GestureMode::combined);
    EXPECT_EQ(rule.triggerFlags, std::nullopt);
    EXPECT_EQ(rule.action, GestureAction::withBundleID(std::nullopt));
    EXPECT_EQ(f.defaults.writes, std::vector<std::string>{"motionSettingsV3"});

    // Each rule's controls are keyed "rule.<uuid>.<part>".
    const std::string prefix = "rule." + rule.id.uuidString();
    const auto app = f.control(shortcuts, prefix + ".app");
    EXPECT_EQ(app.items.at(static_cast<std::size_t>(app.selected)).title, "Ingen");
    // The first rule is named with the number 1.
    EXPECT_EQ(f.control(shortcuts, prefix + ".modifiers").accessibleName,
              "Modifier-taster, genvej 1");
    const auto flags = std::any_cast<CustomValue<ModifierFlags>>(
        f.control(shortcuts, prefix + ".modifiers").custom);
    EXPECT_EQ(flags.value, Modifier::option);
}

TEST(TrakkoSettingsShortcuts, RuleEditsStoreFlagsLetterMovementAndRemoval) {
    SettingsFixture f;
    f.control(shortcuts, "rule.add").pressed();
    const std::string prefix = "rule." + f.store->motion.shortcuts[0].id.uuidString();

    // New flags go to triggerFlags. The rule's `modifier` stays option.
    std::any_cast<CustomValue<ModifierFlags>>(f.control(shortcuts, prefix + ".modifiers").custom)
        .changed(Modifier::control | Modifier::shift);
    // The letter maps to key code 11 on the fixture's keyboard.
    std::any_cast<CustomValue<std::string>>(f.control(shortcuts, prefix + ".letter").custom)
        .changed("B");
    // Index 1 of the gesture pop-up is circle.
    f.control(shortcuts, prefix + ".gesture").chosen(1);
    GestureRule rule = f.store->motion.shortcuts[0];
    EXPECT_EQ(rule.triggerFlags, Modifier::control | Modifier::shift);
    EXPECT_EQ(rule.modifier, ShakeAction::Modifier::option) << "kept beside the flags";
    EXPECT_EQ(rule.keyCode, KeyCode{11});
    EXPECT_EQ(rule.gesture, Gesture::circle);
    EXPECT_EQ(
        std::any_cast<CustomValue<std::string>>(f.control(shortcuts, prefix + ".letter").custom)
            .value,
        "B");

    // Index 0 is simple mode. It resets the gesture to shake and removes the gesture pop-up.
    f.control(shortcuts, prefix + ".movement").chosen(0);
    rule = f.store->motion.shortcuts[0];
    EXPECT_EQ(rule.movement, GestureMode::simple);
    EXPECT_EQ(rule.gesture, Gesture::shake);
    EXPECT_FALSE(f.has(shortcuts, prefix + ".gesture")) << "no gesture pop-up for all movement";

    // An empty letter clears the key code.
    std::any_cast<CustomValue<std::string>>(f.control(shortcuts, prefix + ".letter").custom)
        .changed("");
    EXPECT_EQ(f.store->motion.shortcuts[0].keyCode, std::nullopt);

    f.control(shortcuts, prefix + ".remove").pressed();
    EXPECT_TRUE(f.store->motion.shortcuts.empty());
}

TEST(TrakkoSettingsShortcuts, OnlyTheLaterOfTwoEqualRulesIsWarnedAbout) {
    SettingsFixture f;
    // Two fresh rules are identical, so only the second is flagged.
    f.control(shortcuts, "rule.add").pressed();
    f.control(shortcuts, "rule.add").pressed();
    const std::string first = "rule." + f.store->motion.shortcuts[0].id.uuidString();
    const std::string second = "rule." + f.store->motion.shortcuts[1].id.uuidString();
    EXPECT_FALSE(f.control(shortcuts, first + ".duplicate").visible);
    EXPECT_TRUE(f.control(shortcuts, second + ".duplicate").visible);
    EXPECT_EQ(f.control(shortcuts, second + ".duplicate").text,
              "Kombinationen bruges allerede. Kun den øverste virker.");

    // Changing the second rule's modifiers ends the duplicate. The warning hides without the
    // page's shape changing.
    const auto shapeBefore = pageShape(f.model->page(shortcuts));
    std::any_cast<CustomValue<ModifierFlags>>(f.control(shortcuts, second + ".modifiers").custom)
        .changed(Modifier::command);
    EXPECT_FALSE(f.control(shortcuts, second + ".duplicate").visible);
    EXPECT_EQ(pageShape(f.model->page(shortcuts)), shapeBefore)
        << "the warning comes and goes without a new page";
}

TEST(TrakkoSettingsShortcuts, LetterRulesNoteWhenKeysCannotBeRead) {
    SettingsFixture f;
    f.control(shortcuts, "rule.add").pressed();
    // With keys unreadable, the note appears only once some rule uses a letter.
    f.keys.readable = false;
    EXPECT_FALSE(f.has(shortcuts, "rule.letters")) << "no letter, no note";
    // Set in the store directly to give the rule a letter.
    f.store->motion.shortcuts[0].keyCode = 0;
    EXPECT_EQ(f.control(shortcuts, "rule.letters").text, "Bogstavgenveje kræver en X11-session");
    f.keys.readable = true;
    EXPECT_FALSE(f.has(shortcuts, "rule.letters"));
}

// --- Ignored apps page ---

TEST(TrakkoSettingsIgnored, AddingTwiceKeepsOneAndRemovingTakesEveryCopy) {
    SettingsFixture f;
    EXPECT_EQ(f.control(ignored, "ignored.none").text, "Ingen apps ignoreres.");
    // Picks the pop-up item whose value is the ID. Any duplicate item would be chosen as well.
    const auto add = [&f](const std::string& id) {
        const auto popup = f.control(ignored, "ignore.add");
        for (std::size_t i = 0; i < popup.items.size(); ++i)
            if (popup.items[i].value == id) popup.chosen(static_cast<int>(i));
    };
    add(mailID);
    add(mailID);
    EXPECT_EQ(f.store->ignoredBundleIDs(), std::vector<std::string>{mailID});
    // Adding an ID already in the list writes nothing.
    EXPECT_EQ(f.defaults.writes, std::vector<std::string>{"ignoredBundleIDs"})
        << "the second add writes nothing";

    // Index 0 is the prompt, which adds nothing.
    f.control(ignored, "ignore.add").chosen(0); // the prompt
    EXPECT_EQ(f.store->ignoredBundleIDs().size(), 1u);

    // Duplicates are set directly. Removal controls are keyed "ignored.<index>.<id>.remove".
    f.store->setIgnoredBundleIDs({mailID, notesID, mailID});
    const auto remove = f.control(ignored, "ignored.0." + mailID + ".remove");
    EXPECT_EQ(remove.accessibleName, "Fjern Evolution fra Ignorér");
    remove.pressed();
    // Removing one entry takes every copy of that ID.
    EXPECT_EQ(f.store->ignoredBundleIDs(), std::vector<std::string>{notesID});
}

// --- General page ---

TEST(TrakkoSettingsGeneral, ALoginErrorShowsUntilTheNextSuccess) {
    SettingsFixture f;
    // The failure text is shown verbatim as a red error, and the switch stays off.
    f.login.failure = "autostart folder is read-only";
    f.control(general, "login").toggled(true);
    EXPECT_EQ(f.model->loginError(), "autostart folder is read-only");
    const auto error = f.control(general, "loginError");
    EXPECT_EQ(error.text, "autostart folder is read-only");
    EXPECT_EQ(error.tone, Tone::red);
    EXPECT_FALSE(f.control(general, "login").on);
    // The error is view state, so it counts as a model change.
    EXPECT_EQ(f.modelChanges, 1) << "the failure is shown though the store announced nothing";

    f.control(general, "login").toggled(true);
    EXPECT_TRUE(f.model->loginError()) << "still failing";
    f.login.failure.reset();
    // After the failure clears, the next toggle succeeds, removes the error control and turns the
    // switch on.
    f.control(general, "login").toggled(true);
    EXPECT_FALSE(f.model->loginError());
    EXPECT_FALSE(f.has(general, "loginError"));
    EXPECT_TRUE(f.control(general, "login").on);
}

TEST(TrakkoSettingsGeneral, TheLoginSwitchIsOnForAnEntryAwaitingApproval) {
    SettingsFixture f;
    // An entry awaiting approval counts as on.
    f.login.current = LoginItems::Status::requiresApproval;
    EXPECT_TRUE(f.control(general, "login").on);
}

TEST(TrakkoSettingsGeneral, ControlsWriteTheirKeys) {
    struct Case {
        const char* control;
        std::function<void(const SettingsControl&)> act;
        std::string key;
    };
    // Each control writes exactly its own key. The glow default button writes glowHex, and
    // appearance is stored within motionSettingsV3.
    const Case cases[] = {
        {"enabled", [](const SettingsControl& c) { c.toggled(false); }, "enabled"},
        {"sensitivity", [](const SettingsControl& c) { c.chosen(2); }, "sensitivity"},
        {"moveToPointerScreen", [](const SettingsControl& c) { c.toggled(false); },
         "moveToPointerScreen"},
        {"glowEnabled", [](const SettingsControl& c) { c.toggled(false); }, "glowEnabled"},
        {"glow.default", [](const SettingsControl& c) { c.pressed(); }, "glowHex"},
        {"appearance", [](const SettingsControl& c) { c.chosen(2); }, "motionSettingsV3"},
        {"glowColor",
         [](const SettingsControl& c) {
             std::any_cast<CustomValue<GlowColor>>(c.custom).changed({0, 0.5, 1, 1});
         },
         "glowHex"},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        c.act(f.control(general, c.control));
        EXPECT_EQ(f.defaults.writes, std::vector<std::string>{c.key}) << c.control;
        EXPECT_GE(f.changes, 1) << c.control;
    }
    SettingsFixture f;
    f.control(general, "sensitivity").chosen(0);
    // After choosing index 0, reset returns the sensitivity to 1.
    f.control(general, "sensitivity.reset").pressed();
    EXPECT_EQ(f.store->sensitivity(), 1);
    // Appearance index 2 is "dark".
    f.control(general, "appearance").chosen(2);
    EXPECT_EQ(f.store->motion.appearance, "dark");
    EXPECT_EQ(f.control(general, "glowColor").accessibleName, "Glow-farve");
}

TEST(TrakkoSettingsGeneral, TheUpdateButtonReadsCheckingWhileACheckRuns) {
    SettingsFixture f;
    // The update group exists only once updateHost is set.
    EXPECT_FALSE(f.has(general, "updates")) << "no update site, no check";
    f.model->version = "1.4";
    f.model->updateHost = "kavo.example";
    int checks = 0;
    f.model->checkUpdates = [&checks] { ++checks; };

    auto button = f.control(general, "updates");
    EXPECT_EQ(button.text, "Søg efter opdateringer…");
    EXPECT_TRUE(button.enabled);
    button.pressed();
    EXPECT_EQ(checks, 1);

    // While a check runs, the button is disabled and its label changes. Ending the check restores
    // the label.
    f.model->setCheckingUpdates(true);
    button = f.control(general, "updates");
    EXPECT_EQ(button.text, "Søger…");
    EXPECT_FALSE(button.enabled);
    f.model->setCheckingUpdates(false);
    EXPECT_EQ(f.control(general, "updates").text, "Søg efter opdateringer…");

    const SettingsPage page = f.model->page(general);
    // Finds the update group by key to read its version row.
    const auto row = std::find_if(page.groups.begin(), page.groups.end(),
                                  [](const SettingsGroup& g) { return g.key == "updates"; });
    ASSERT_NE(row, page.groups.end());
    EXPECT_EQ(row->rows[0].title, "kavo flow 1.4");
    EXPECT_EQ(row->rows[0].hint, "Opdateringer fra kavo.example");
}

// --- the catalog ---

TEST(TrakkoSettingsCatalog, ARefreshHeldBackWhileTypingIsAppliedWhenTypingEndsOrThePageShows) {
    SettingsFixture f;
    // catalogRefreshed(typing) returns whether the refresh was applied at once. With no typing it
    // was.
    EXPECT_TRUE(f.model->catalogRefreshed(false));
    EXPECT_FALSE(f.model->editingEnded()) << "nothing held back";

    // During typing the refresh is held back. editingEnded() applies it and returns true only that
    // once.
    EXPECT_FALSE(f.model->catalogRefreshed(true));
    EXPECT_TRUE(f.model->refreshPending());
    EXPECT_TRUE(f.model->editingEnded());
    EXPECT_FALSE(f.model->editingEnded()) << "applied once";

    // Showing the page also applies a held refresh and clears the pending flag.
    EXPECT_FALSE(f.model->catalogRefreshed(true));
    EXPECT_TRUE(f.model->shown());
    EXPECT_FALSE(f.model->refreshPending());
}

// --- the key controls ---

TEST(LetterFilter, KeepsTheFirstAsciiLetterUpperCased) {
    // Non-ASCII letters, digits and whitespace are skipped. The first ASCII letter is kept,
    // upper-cased. With none, the result is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"æ1b", "B"}, {"\n", ""}, {"ab", "A"}, {"", ""}, {"Z", "Z"}, {"ÆØÅ", ""}, {"\tq\n", "Q"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(LetterFilter::apply(typed), kept) << typed;
}

TEST(ShortcutEditor, PreviewFollowsWhatIsPicked) {
    // Only key codes 0 and 11 have characters, so any other typed character has no key.
    FakeKeyboardLayout layout{{{0, "a"}, {11, "b"}}};
    const Keyboard keyboard(layout);
    using Slot = ShortcutEditorModel::Slot;
    struct Case {
        const char* name;
        std::function<void(ShortcutEditorModel&)> pick;
        std::string preview;
        std::optional<KeyShortcut> shortcut;
        bool canClear;
    };
    // Main-slot index 1 switches to typing, and index 3 is Esc, key 53. Modifiers alone give no
    // shortcut but can be cleared. A character not on the layout shows the prompt. Esc followed by
    // a typed A gives KeyShortcut(53, 0, KeyCode{0}). clear() resets everything, so nothing is
    // left to clear.
    const Case cases[] = {
        {"nothing", [](ShortcutEditorModel&) {}, "Ingen genvej", std::nullopt, false},
        {"modifier only", [](ShortcutEditorModel& m) { m.setFlags(Modifier::control); },
         "Ingen genvej", std::nullopt, true},
        {"typed letter",
         [](ShortcutEditorModel& m) {
             m.setFlags(Modifier::control);
             m.choose(Slot::main, 1);
             m.type(Slot::main, "b");
         },
         "Ctrl+B", KeyShortcut(11, Modifier::control), true},
        {"typed character not on the layout",
         [](ShortcutEditorModel& m) {
             m.choose(Slot::main, 1);
             m.type(Slot::main, "ø");
         },
         "Indtast ét tegn fra dit tastatur", std::nullopt, false},
        {"listed key and a second key",
         [](ShortcutEditorModel& m) {
             m.choose(Slot::main, 3); // Esc, the first listed key
             m.choose(Slot::second, 1);
             m.type(Slot::second, "a");
         },
         "Esc → A", KeyShortcut(53, 0, KeyCode{0}), true},
        {"second key alone", [](ShortcutEditorModel& m) { m.choose(Slot::second, 3); },
         "Indtast ét tegn fra dit tastatur", std::nullopt, true},
        {"cleared",
         [](ShortcutEditorModel& m) {
             m.setFlags(Modifier::shift);
             m.choose(Slot::main, 3);
             m.clear();
         },
         "Ingen genvej", std::nullopt, false},
    };
    for (const auto& c : cases) {
        ShortcutEditorModel model(keyboard, AppLanguage::danish, std::nullopt);
        c.pick(model);
        EXPECT_EQ(model.preview(), c.preview) << c.name;
        // The accessible name is a fixed prefix followed by the preview.
        EXPECT_EQ(model.previewAccessibleName(), "Valgt genvej: " + c.preview) << c.name;
        EXPECT_EQ(model.shortcut(), c.shortcut) << c.name;
        EXPECT_EQ(model.canClear(), c.canClear) << c.name;
    }
}

TEST(ShortcutEditor, AStoredShortcutShowsItsKeysInThePopUpsOrAsTyped) {
    FakeKeyboardLayout layout{{{11, "b"}}};
    const Keyboard keyboard(layout);
    using Slot = ShortcutEditorModel::Slot;
    // Key 11 with command, then second key 53. Main key 11 has a character, so it shows as typed
    // "B" at pop-up index 1. Esc is a listed key, so it is selected in the second pop-up.
    const ShortcutEditorModel model(keyboard, AppLanguage::danish,
                                    KeyShortcut(11, Modifier::command, KeyCode{53}));
    EXPECT_TRUE(model.typing(Slot::main));
    EXPECT_EQ(model.typed(Slot::main), "B");
    EXPECT_EQ(model.selected(Slot::main), 1);
    const auto items = model.items(Slot::second);
    EXPECT_EQ(items.at(static_cast<std::size_t>(model.selected(Slot::second))).title, "Esc");
    // Index 0 of each pop-up is its placeholder entry.
    EXPECT_EQ(items[0].title, "Ingen ekstra");
    EXPECT_EQ(model.items(Slot::main)[0].title, "Vælg tast…");
    EXPECT_EQ(model.flags(), Modifier::command);
}

} // namespace
} // namespace kavo
