// The preferences page on the offscreen platform, over the session on
// fakes: clicks and typing reach the settings file, a refresh writes
// nothing, and the page is saved as a PNG under the build tree's
// screenshots/.
#include "app/ui/pages/PreferencesPage.h"

#include "app/ui/RateField.h"
#include "tests/support/OffscreenQtTest.h"
#include "tests/support/SessionRig.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace kavo {
namespace {

namespace fs = std::filesystem;

class PreferencesPageTest : public testsupport::OffscreenQtTest {
protected:
    PreferencesPage& page() {
        if (!page_) {
            page_ = std::make_unique<PreferencesPage>(rig_.pageContext(), nullptr);
            page_->resize(760, 900);
            page_->show();
            QApplication::processEvents();
        }
        return *page_;
    }
    std::string stored() const {
        const fs::path file = rig_.files.dataFolder() / "preferences.json";
        return fs::exists(file) ? testsupport::readFile(file) : "";
    }

    testsupport::SessionRig rig_;
    std::unique_ptr<PreferencesPage> page_;
};

TEST_F(PreferencesPageTest, ControlsWriteThroughAndARefreshWritesNothing) {
    rig_.microphone.current = MicrophoneAccess::Status::notDetermined;
    save(page(), "preferences.png");

    QAbstractButton* history = named(page(), QStringLiteral("Gem teksthistorik"));
    ASSERT_TRUE(history);
    QTest::mouseClick(history, Qt::LeftButton);
    EXPECT_FALSE(rig_.session().store().settings().saveHistory);
    EXPECT_NE(stored().find("\"saveHistory\":false"), std::string::npos) << stored();

    auto* key = named<QComboBox>(page(), QStringLiteral("Dikteringstast"));
    ASSERT_TRUE(key);
    key->activated(1);
    EXPECT_EQ(rig_.session().store().settings().holdKey, HoldKey::rightOption);

    // Settings changed elsewhere show up without a write of their own.
    VoiceSettings changed = rig_.session().store().settings();
    changed.keepAudio = false;
    changed.holdKey = HoldKey::control;
    fs::remove(rig_.files.dataFolder() / "preferences.json");
    rig_.session().store().setSettings(changed, VoiceStore::Write::soon);
    page().refresh();
    QApplication::processEvents();
    EXPECT_FALSE(fs::exists(rig_.files.dataFolder() / "preferences.json"))
        << "the refresh wrote the settings";
    EXPECT_EQ(key->currentIndex(), 2);
    EXPECT_FALSE(
        named(page(), QStringLiteral("Gem indtalinger til afspilning og nye forsøg"))->isChecked());

    QAbstractButton* folder = named(page(), QStringLiteral("Åbn mappe med lokale data"));
    ASSERT_TRUE(folder);
    QTest::mouseClick(folder, Qt::LeftButton);
    EXPECT_EQ(rig_.desktop.openedFolders.size(), 1u);
}

// Typing a rate keeps the file untouched until the field is left.
TEST_F(PreferencesPageTest, TheRateIsWrittenWhenTheFieldIsLeft) {
    auto* rate = named<RateField>(page(), QStringLiteral("Kurs"));
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->text(), QStringLiteral("6,50 kr."));
    rate->setFocus();
    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("7,25"));
    EXPECT_DOUBLE_EQ(rig_.session().store().settings().usdToDKK, 7.25);
    EXPECT_EQ(stored(), "");
    // A refresh while typing leaves the field alone.
    page().refresh();
    EXPECT_EQ(rate->text(), QStringLiteral("7,25 kr."));
    rate->clearFocus();
    EXPECT_NE(stored().find("7.25"), std::string::npos) << stored();
}

} // namespace
} // namespace kavo
