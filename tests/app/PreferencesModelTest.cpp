#include "app/pages/PreferencesModel.h"

#include "service/PlatformWording.h"
#include "tests/support/SessionRig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo {
namespace {

namespace fs = std::filesystem;

struct PreferencesRig : testsupport::SessionRig {
    PreferencesModel& model() {
        if (!preferences)
            preferences = std::make_unique<PreferencesModel>(session(), desktop, trakkoPorts.app);
        return *preferences;
    }
    const SettingsControl& control(const std::string& key) {
        page = model().page();
        const SettingsControl* found = findControl(page, key);
        EXPECT_NE(found, nullptr) << key;
        static const SettingsControl none;
        return found ? *found : none;
    }
    std::string stored() const {
        const fs::path file = files.dataFolder() / "preferences.json";
        return fs::exists(file) ? testsupport::readFile(file) : "";
    }
    static std::vector<std::string> titles(const SettingsControl& control) {
        std::vector<std::string> out;
        for (const PopupItem& item : control.items)
            out.push_back(item.title);
        return out;
    }

    SettingsPage page;
    std::unique_ptr<PreferencesModel> preferences;
};

// The two pickers offer what the dictation understands, show the stored
// choice, and write the user's pick to the file at once. A language code
// set elsewhere is shown as it is rather than silently replaced.
TEST(PreferencesModel, PickersShowTheStoredChoiceAndWriteThePick) {
    PreferencesRig rig;
    const SettingsControl& key = rig.control("holdKey");
    EXPECT_EQ(PreferencesRig::titles(key),
              (std::vector<std::string>{"Alt", "Højre Alt (Alt Gr)", "Ctrl", "Højre Ctrl"}));
    EXPECT_EQ(key.selected, 0);
    key.chosen(3);
    EXPECT_EQ(rig.session().store().settings().holdKey, HoldKey::rightControl);
    EXPECT_NE(rig.stored().find("\"rightControl\""), std::string::npos);
    EXPECT_EQ(rig.control("holdKey").selected, 3);

    EXPECT_EQ(PreferencesRig::titles(rig.control("language")),
              (std::vector<std::string>{"Dansk", "English", "Automatisk"}));
    EXPECT_EQ(rig.control("language").selected, 0);
    rig.control("language").chosen(2);
    EXPECT_EQ(rig.session().store().settings().language, "");

    VoiceSettings other = rig.session().store().settings();
    other.language = "sv";
    rig.session().store().setSettings(other);
    const SettingsControl& language = rig.control("language");
    EXPECT_EQ(PreferencesRig::titles(language),
              (std::vector<std::string>{"Dansk", "English", "Automatisk", "sv"}));
    EXPECT_EQ(language.selected, 3);
}

TEST(PreferencesModel, SwitchesWriteThroughToTheirSetting) {
    struct Case {
        const char* key;
        bool VoiceSettings::*field;
    };
    for (const Case& c :
         {Case{"sound", &VoiceSettings::sound}, Case{"saveHistory", &VoiceSettings::saveHistory},
          Case{"keepAudio", &VoiceSettings::keepAudio}}) {
        SCOPED_TRACE(c.key);
        PreferencesRig rig;
        const bool before = rig.session().store().settings().*c.field;
        EXPECT_EQ(rig.control(c.key).on, before);
        rig.control(c.key).toggled(!before);
        EXPECT_EQ(rig.session().store().settings().*c.field, !before);
        EXPECT_NE(rig.stored(), "") << "the switch did not reach the file";
        EXPECT_EQ(rig.control(c.key).on, !before);
    }
}

// Launch at login goes through the session; a refusal shows its reason and
// leaves the switch as the system has it.
TEST(PreferencesModel, LaunchAtLoginFollowsTheSystem) {
    PreferencesRig rig;
    rig.control("login").toggled(true);
    EXPECT_EQ(rig.loginItems.registers, 1);
    EXPECT_TRUE(rig.control("login").on);

    rig.loginItems.failure = "ingen autostart-mappe";
    rig.control("login").toggled(false);
    EXPECT_TRUE(rig.control("login").on);
    ASSERT_TRUE(rig.session().store().error());
    EXPECT_EQ(*rig.session().store().error(),
              "Start ved login kunne ikke ændres: ingen autostart-mappe");
}

// The rate typed digit by digit is used at once, reaches the file once,
// within half a second or when the field is left, and stays in range.
TEST(PreferencesModel, TheRateIsWrittenOnceTypingPauses) {
    PreferencesRig rig;
    auto rate = [&rig] {
        return std::any_cast<PreferencesModel::RateValue>(rig.control("rate").custom);
    };
    EXPECT_DOUBLE_EQ(rate().value, 6.5);
    rate().edited(7);
    rate().edited(7.2);
    EXPECT_DOUBLE_EQ(rig.session().store().settings().usdToDKK, 7.2);
    EXPECT_EQ(rig.stored(), "");
    rig.queue.advance(VoiceStore::coalescingDelay);
    EXPECT_NE(rig.stored().find("7.2"), std::string::npos);

    rate().edited(7.35);
    rate().finished();
    EXPECT_NE(rig.stored().find("7.35"), std::string::npos);

    rate().edited(0);
    EXPECT_DOUBLE_EQ(rig.session().store().settings().usdToDKK, PreferencesModel::lowestRate);
}

TEST(PreferencesModel, TheFolderButtonShowsTheDataFolder) {
    PreferencesRig rig;
    rig.control("folder").pressed();
    EXPECT_EQ(rig.desktop.openedFolders, std::vector<std::string>{rig.files.dataFolder().string()});
}

// The microphone can be asked for; the shortcut's access cannot, so a
// missing one is explained rather than offered as a button.
TEST(PreferencesModel, AccessLinesSayWhatIsMissing) {
    PreferencesRig rig;
    rig.microphone.current = MicrophoneAccess::Status::notDetermined;
    rig.keys.available = false;
    rig.session().refreshPermissions();
    const SettingsControl& microphone = rig.control("microphone");
    EXPECT_EQ(microphone.kind, SettingsControl::Kind::button);
    EXPECT_EQ(microphone.text, "Giv adgang");
    microphone.pressed();
    EXPECT_EQ(rig.microphone.requests, 1);
    const SettingsControl& access = rig.control("accessibility");
    EXPECT_EQ(access.kind, SettingsControl::Kind::note);
    EXPECT_EQ(access.tone, Tone::red);
    EXPECT_FALSE(access.text.empty());

    rig.microphone.current = MicrophoneAccess::Status::authorized;
    rig.keys.available = true;
    rig.session().refreshPermissions();
    EXPECT_EQ(rig.control("microphone").text, "Aktiv");
    EXPECT_EQ(rig.control("accessibility").text, "Aktiv");
}

// Without an update host there is nothing to check; with one the button
// checks and reads "Søger…", disabled, until the answer is in.
TEST(PreferencesModel, TheUpdateButtonFollowsTheCheck) {
    {
        PreferencesRig rig;
        EXPECT_EQ(rig.model().page().groups.size(), 6u);
        rig.page = rig.model().page();
        EXPECT_EQ(findControl(rig.page, "update"), nullptr);
    }
    PreferencesRig rig;
    rig.trakkoPorts.app = AppInfo{"2.1.0", 7, "updates.kavo.test"};
    const SettingsControl& check = rig.control("update");
    EXPECT_EQ(check.text, "Søg efter opdateringer");
    EXPECT_TRUE(check.enabled);
    check.pressed();
    EXPECT_EQ(rig.control("update").text, "Søger…");
    EXPECT_FALSE(rig.control("update").enabled);
    rig.queue.runUntilIdle();
    EXPECT_EQ(rig.control("update").text, "Søg efter opdateringer");
    const SettingsRow& version = rig.page.groups[4].rows.front();
    EXPECT_EQ(version.title, "kavo flow 2.1.0");
    EXPECT_EQ(version.hint, "Opdateringer fra updates.kavo.test");
}

} // namespace
} // namespace kavo
