/*
 * Checks MenuModel, the popover's state, against a ShellRig. Each test first sets up files,
 * settings, installed apps or the clipboard, then reads state() or flips a switch. MenuRig builds
 * the model lazily, so whatever is set up before the first menu() call is what the model reads.
 * Dropping both the model and the rig's store lets a test read everything back as after a restart.
 * The cost tests rely on the ledger in usage.json and the user's USD-to-kroner rate from the
 * settings.
 */
#include "app/MenuModel.h"

#include "tests/app/HistoryFixture.h"
#include "tests/app/ShellRig.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

using Row = MenuState::GestureRow;

struct MenuRig : testsupport::ShellRig {
    MenuModel& menu() {
        // Built on first use, so a test can write usage.json or change settings before the model
        // exists. After model.reset(), the next call builds a new model.
        if (!model) model = std::make_unique<MenuModel>(session(), layout);
        return *model;
    }

    std::unique_ptr<MenuModel> model;
};

using testsupport::transcriptionEntry;

// The header follows the live session: a dictation on its way keeps its
// line when the key is removed meanwhile, and a paused session never asks
// for a permission.
TEST(MenuModelTest, TheHeaderReadsTheSession) {
    MenuRig t;
    // The dictation is still processing when the key is deleted, and the header must keep the
    // processing line rather than turn to the missing key.
    t.recordAndStop();
    t.session().store().deleteKey();
    EXPECT_EQ(t.menu().state().readiness,
              (Readiness{"Behandler din tekst …", Readiness::Tone::pink}));

    MenuRig paused;
    // With the microphone denied and keys unavailable, pausing both Voice and Redar must still
    // show the paused line. Turning Voice back on brings up the microphone prompt.
    paused.microphone.current = MicrophoneAccess::Status::denied;
    paused.keys.available = false;
    paused.menu().setVoiceEnabled(false);
    paused.menu().setRedarEnabled(false);
    EXPECT_EQ(paused.menu().state().readiness,
              (Readiness{"Voice og Redar på pause", Readiness::Tone::secondary}));
    paused.menu().setVoiceEnabled(true);
    EXPECT_EQ(paused.menu().state().readiness.line, "Giv adgang til mikrofonen");
}

TEST(MenuModelTest, TheUsageButtonSumsThisMonthInKroner) {
    struct Case {
        const char* name;
        std::vector<UsageEntry> ledger;
        double usdToDKK;
        std::string cost;
        std::string tokens;
        std::string help;
    };
    const Date now{760000000};
    const Date lastMonth = now.adding(-40 * 86400.0);
    // Worked: 1.0 + 0.5 USD this month at 6.5 gives 9,75 kr, while last month's two entries of 100
    // USD each are ignored. Tokens come only from 1234567, and the this-month entry without tokens
    // is the one unreported call. In the last case, 2.0 at 7.25 gives 14,50 kr.
    const std::vector<Case> cases = {
        {"no records",
         {},
         6.5,
         "0,00\u00a0kr.",
         "0 rapporterede tokens",
         "Lokalt prisestimat for kavo flow. 0 kald uden tokenrapport. Klik for detaljer."},
        {"last month is left out",
         {transcriptionEntry(now.adding(-3600), 1.0, 1234567),
          transcriptionEntry(now.adding(-60), 0.5, std::nullopt),
          transcriptionEntry(lastMonth, 100.0, 5),
          transcriptionEntry(lastMonth, 100.0, std::nullopt)},
         6.5,
         "9,75\u00a0kr.",
         "1.234.567 rapporterede tokens",
         "Lokalt prisestimat for kavo flow. 1 kald uden tokenrapport. Klik for detaljer."},
        {"the user's own rate",
         {transcriptionEntry(now, 2.0, 999)},
         7.25,
         "14,50\u00a0kr.",
         "999 rapporterede tokens",
         "Lokalt prisestimat for kavo flow. 0 kald uden tokenrapport. Klik for detaljer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig t;
        // The ledger is written before menu() first builds the model, so the state reads it.
        t.files.write(c.ledger, "usage.json");
        VoiceSettings settings = t.session().store().settings();
        settings.usdToDKK = c.usdToDKK;
        t.session().store().setSettings(settings);

        const MenuState state = t.menu().state();
        EXPECT_EQ(state.danishCost, c.cost);
        EXPECT_EQ(state.tokensLine, c.tokens);
        EXPECT_EQ(state.usageHelp, c.help);
        EXPECT_EQ(state.usageAccessibleLabel,
                  "Forbrug denne måned: " + c.cost + ", estimeret. Se forbrug i appen");
    }
}

TEST(MenuModelTest, EachGestureRowNamesWhatItWillDo) {
    struct Case {
        const char* name;
        GestureMode mode;
        GestureAction shake;
        std::vector<Row> rows;
    };
    // Circle is bound to this editor in every case, named Tekstredigering in the installed list,
    // so only the shake row differs between cases.
    const GestureAction notes = GestureAction::withBundleID("org.gnome.TextEditor");
    const std::vector<Case> cases = {
        {"nothing chosen",
         GestureMode::combined,
         GestureAction::withBundleID(std::nullopt),
         {{title(Gesture::shake), "Vælg en handling"},
          {title(Gesture::circle), "Tekstredigering"}}},
        {"an installed app",
         GestureMode::combined,
         notes,
         {{title(Gesture::shake), "Tekstredigering"}, {title(Gesture::circle), "Tekstredigering"}}},
        {"an app no longer installed",
         GestureMode::combined,
         GestureAction::withBundleID("com.example.Gone"),
         {{title(Gesture::shake), "App ikke installeret"},
          {title(Gesture::circle), "Tekstredigering"}}},
        {"a shortcut",
         GestureMode::combined,
         GestureAction::withShortcut(KeyShortcut(122, Modifier::control | Modifier::shift)),
         {{title(Gesture::shake), "Ctrl+Shift+F1"}, {title(Gesture::circle), "Tekstredigering"}}},
        {"a shortcut not yet recorded",
         GestureMode::combined,
         GestureAction::withShortcut(std::nullopt),
         {{title(Gesture::shake), "Vælg en handling"},
          {title(Gesture::circle), "Tekstredigering"}}},
        {"one action for shake and circle",
         GestureMode::simple,
         notes,
         {{"Ryst eller cirkel", "Tekstredigering"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig t;
        t.installed.apps = {{"org.gnome.TextEditor", "Tekstredigering", "/apps/te.desktop", {}}};
        TrakkoStore& gestures = t.session().trakko().store();
        gestures.motion.mode = c.mode;
        gestures.motion.gestures = {GestureBinding{Gesture::shake, true, c.shake},
                                    GestureBinding{Gesture::circle, true, notes}};
        gestures.saveMotion();

        const MenuState state = t.menu().state();
        EXPECT_EQ(state.gestureRows, c.rows);
        // With Redar left enabled, no paused line is expected.
        EXPECT_FALSE(state.redarPausedLine);
    }
}

TEST(MenuModelTest, CopyingNeedsTextAndReportsOnlyWhatHappened) {
    struct Case {
        const char* name;
        std::string lastText;
        bool clipboardRefuses;
        bool copied;
        std::string status;
    };
    const std::string before = "Klar, når du er";
    // When nothing is copied, for want of text or because the clipboard refuses, the status keeps
    // its earlier line and the clipboard stays empty. Only a real copy changes the status.
    const std::vector<Case> cases = {
        {"no text yet", "", false, false, before},
        {"the clipboard takes it", "Hej med dig.", false, true, "Kopieret · indsæt med Ctrl+V"},
        {"the clipboard refuses", "Hej med dig.", true, false, before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig t;
        t.session().store().setLastText(c.lastText);
        t.clipboard.refuses = c.clipboardRefuses;

        const MenuState state = t.menu().state();
        EXPECT_EQ(state.lastText, c.lastText);
        EXPECT_EQ(state.canCopy, !c.lastText.empty());
        EXPECT_EQ(t.menu().copyLastText(), c.copied);
        EXPECT_EQ(t.session().status(), c.status);
        EXPECT_EQ(t.clipboard.text.has_value(), c.copied);

        // The capsule's copy button says the same, and only then.
        MenuRig overlay;
        // A separate rig keeps the menu's copy from touching the overlay case's clipboard and
        // status.
        overlay.session().store().setLastText(c.lastText);
        overlay.clipboard.refuses = c.clipboardRefuses;
        overlay.session().overlay().onPaste();
        EXPECT_EQ(overlay.session().status(), c.status);
        EXPECT_EQ(overlay.clipboard.text.has_value(), c.copied);
    }
}

TEST(MenuModelTest, TheRedarSwitchPausesTheRowsAndIsRemembered) {
    MenuRig t;
    int announced = 0;
    // Counts change notifications, so the test sees that the switch announced itself.
    t.session().onChange = [&announced] { ++announced; };
    ASSERT_EQ(t.menu().state().gestureRows.size(), 2u);

    t.menu().setRedarEnabled(false);
    EXPECT_GT(announced, 0) << "the popover refreshes at once";
    MenuState state = t.menu().state();
    EXPECT_FALSE(state.redarEnabled);
    EXPECT_EQ(state.redarPausedLine, "Musebevægelser er på pause");
    EXPECT_TRUE(state.gestureRows.empty());
    // The switch is kept under the "enabled" key in the gesture defaults.
    EXPECT_EQ(t.gestureDefaults.boolValue("enabled"), false);

    // A restart reads the same defaults.
    t.model.reset();
    t.store.reset();
    // Rebuilt after both resets, the model must still show Redar paused, and the header now reads
    // Voice ready with the mouse paused.
    state = t.menu().state();
    EXPECT_FALSE(state.redarEnabled);
    EXPECT_EQ(state.redarPausedLine, "Musebevægelser er på pause");
    EXPECT_EQ(state.readiness.line, "Voice klar · mus på pause");
}

TEST(MenuModelTest, TheVoiceSwitchesReachTheSessionAndTheSettingsFile) {
    MenuRig t;
    VoiceSettings settings = t.session().store().settings();
    // The hold key set here is the one the expected key title "Højre Alt (Alt Gr)" names.
    settings.holdKey = HoldKey::rightOption;
    t.session().store().setSettings(settings);

    t.menu().setVoiceEnabled(false);
    t.menu().setSmartText(false);
    const MenuState state = t.menu().state();
    EXPECT_FALSE(state.voiceEnabled);
    EXPECT_FALSE(t.session().isEnabled());
    EXPECT_FALSE(state.smartText);
    EXPECT_EQ(state.keyTitle, "Højre Alt (Alt Gr)");

    // Acts as a restart: smartProcessing must come back false from the settings file.
    t.model.reset();
    t.store.reset();
    EXPECT_FALSE(t.session().store().settings().smartProcessing) << "read back from the file";
}

} // namespace
} // namespace kavo
