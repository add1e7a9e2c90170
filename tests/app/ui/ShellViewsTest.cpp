// The shell's Qt views on the offscreen platform: the tray icon's pixels,
// the popover drawn from its model with clicks that reach the session and
// the gesture store (and refreshes that write nothing), and the dashboard's
// sidebar. Every state shown is saved as a PNG under the build tree's
// screenshots/, for a person to look at.
#include "app/MenuModel.h"
#include "app/MenuTexts.h"
#include "app/ui/BrandPainter.h"
#include "app/ui/DashboardWindow.h"
#include "app/ui/PopoverWindow.h"
#include "platform/linux/qt/QtText.h"
#include "tests/app/ShellRig.h"
#include "tests/support/OffscreenQtTest.h"
#include "trakko/ui/Switch.h"
#include "trakko/ui/Symbols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kavo {
namespace {

class ShellViewsTest : public testsupport::OffscreenQtTest {
protected:
    MenuModel& menu() {
        if (!model_) model_ = std::make_unique<MenuModel>(rig_.session(), rig_.layout);
        return *model_;
    }

    PopoverWindow& popover() {
        if (!popover_) {
            popover_ = std::make_unique<PopoverWindow>(menu());
            rig_.session().onChange = [this] { popover_->refresh(); };
            popover_->open([](QSize) { return QPoint(0, 0); });
        }
        return *popover_;
    }

    QString readiness() {
        return popover().findChild<QLabel*>(QStringLiteral("readiness"))->text();
    }

    testsupport::ShellRig rig_;
    std::unique_ptr<MenuModel> model_;
    std::unique_ptr<PopoverWindow> popover_;
};

TEST_F(ShellViewsTest, TheTrayIconDimsItsBarsWhenPausedAndShowsTheStarWithGestures) {
    // At size 48 the bar is sampled at the centre pixel (24, 24). The star point works out to (24
    // + 12, 24 - 48*5/24) = (36, 14).
    constexpr int size = 48;
    // The first image has both flags set and the second has neither. Every check compares the two
    // images at the same two pixels.
    const QImage on = BrandPainter::trayIcon(size, true, true);
    const QImage paused = BrandPainter::trayIcon(size, false, false);
    // The middle bar runs through the centre; the star sits up and right.
    const QColor barOn = on.pixelColor(size / 2, size / 2);
    const QColor barPaused = paused.pixelColor(size / 2, size / 2);
    EXPECT_LT(barOn.lightness(), 60) << "ink at full strength";
    // The paused bar must be more than 60 lighter than the full one. For example, an on pixel of
    // lightness 40 needs a paused pixel above 100.
    EXPECT_GT(barPaused.lightness(), barOn.lightness() + 60) << "ink at 0.4 over the blush";
    const QPoint star(size / 2 + size / 4, size / 2 - size * 5 / 24);
    // In the first image the star pixel must be clearly green, with green beating red by more than
    // 60. In the paused image red outweighs green, so no green star is drawn there.
    EXPECT_GT(on.pixelColor(star).green(), on.pixelColor(star).red() + 60);
    EXPECT_LT(paused.pixelColor(star).green(), paused.pixelColor(star).red());
    // These EXPECTs do not abort the test, so both PNGs are written even when a pixel check fails,
    // leaving the images to inspect.
    on.save(QString::fromStdString((screenshots() / "tray-icon-on.png").string()));
    paused.save(QString::fromStdString((screenshots() / "tray-icon-paused.png").string()));
}

// Every page's symbol, and every symbol the popover uses, is one of our own
// drawings; a name without one would show no icon.
TEST_F(ShellViewsTest, EverySymbolNameHasItsDrawing) {
    // Collects the symbol name of every page in allPages, then adds the fixed names the popover
    // draws.
    std::vector<std::string_view> names;
    for (Page page : allPages)
        names.push_back(icon(page));
    for (std::string_view name :
         {MenuTexts::voiceSymbol, MenuTexts::smartTextSymbol, MenuTexts::copySymbol,
          MenuTexts::opensSymbol, MenuTexts::quitSymbol, std::string_view("xmark")})
        names.push_back(name);
    // Each name is drawn at 16x16 through the same qtText conversion the views use. A null pixmap
    // fails and streams the offending name.
    for (std::string_view name : names)
        EXPECT_FALSE(symbolPixmap(qtText(name), QSize(16, 16), Qt::black).isNull()) << name;
}

TEST_F(ShellViewsTest, ThePopoverShowsEachReadinessState) {
    // The rig's starting state, before anything is changed, gives the two-part ready line.
    EXPECT_EQ(readiness(), QStringLiteral("Voice klar · Redar aktiv"));
    save(popover(), "popover-ready.png");

    // The onChange hook set in popover() redraws the window, so the label reads the recording text
    // right after the phase flips.
    rig_.startRecording();
    ASSERT_EQ(rig_.session().phase(), AppStore::Phase::recording);
    EXPECT_EQ(readiness(), QStringLiteral("Lytter …"));
    save(popover(), "popover-recording.png");
    // The recording is cancelled so the Voice click below acts on an idle session.
    rig_.session().cancelRecording();

    // The Voice switch pauses the session. The label then leads with the Redar part and puts the
    // Voice pause second.
    QTest::mouseClick(named(popover(), QStringLiteral("Voice")), Qt::LeftButton);
    EXPECT_FALSE(rig_.session().isEnabled());
    EXPECT_EQ(readiness(), QStringLiteral("Redar aktiv · Voice på pause"));
    save(popover(), "popover-paused.png");
}

TEST_F(ShellViewsTest, ThePopoverAsksForAKeyOnFirstUse) {
    // The key is removed before popover() is first called, so the model and window are built
    // already without a key.
    rig_.secrets->remove(rig_.keychain.item());
    EXPECT_EQ(readiness(), QStringLiteral("Tilføj din API-nøgle"));
    EXPECT_FALSE(named(popover(), QStringLiteral("Kopiér"))->isEnabled()) << "no text yet";
    save(popover(), "popover-first-use.png");
}

TEST_F(ShellViewsTest, TheRedarSwitchWritesTheStoreAndARefreshWritesNothing) {
    // Builds the popover first, so any write made during construction is already in the baseline
    // count.
    popover();
    const auto writesBefore = rig_.gestureDefaults.writes.size();
    for (int i = 0; i < 5; ++i)
        popover().refresh();
    rig_.queue.advance(1.0);
    EXPECT_EQ(rig_.gestureDefaults.writes.size(), writesBefore) << "refreshing wrote settings";

    auto* redar = named<Switch>(popover(), QStringLiteral("Redar"));
    ASSERT_TRUE(redar);
    ASSERT_TRUE(redar->isChecked());
    // A single click must reach both the gesture store and its defaults, under the key "enabled".
    // It must also leave the switch unchecked after the redraw.
    QTest::mouseClick(redar, Qt::LeftButton);
    EXPECT_FALSE(rig_.session().trakko().store().enabled());
    EXPECT_EQ(rig_.gestureDefaults.boolValue("enabled"), false);
    EXPECT_FALSE(redar->isChecked());
    // The paused line is found by its text across every label, OR-ing the matches, rather than by
    // object name.
    bool pausedLineShown = false;
    for (QLabel* label : popover().findChildren<QLabel*>())
        pausedLineShown |= label->text() == QStringLiteral("Musebevægelser er på pause");
    EXPECT_TRUE(pausedLineShown);
    save(popover(), "popover-redar-off.png");
}

TEST_F(ShellViewsTest, TheButtonsOpenTheDashboardOnTheirPages) {
    std::vector<Page> opened;
    // Replaces openDashboard with a recorder, so the clicks open no window. The vector keeps the
    // pages in click order.
    menu().openDashboard = [&opened](Page page) { opened.push_back(page); };
    QTest::mouseClick(named(popover(), QStringLiteral("Historik")), Qt::LeftButton);
    QTest::mouseClick(named(popover(), QStringLiteral("Indstillinger")), Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<Page>{Page::history, Page::preferences}));
}

TEST_F(ShellViewsTest, TheDashboardFollowsTheSessionsPageAndFoldsItsGroups) {
    // Here the dashboard is a local, and the session's onChange refreshes it in place of the
    // popover.
    DashboardWindow dashboard(rig_.pageContext());
    rig_.session().onChange = [&dashboard] { dashboard.refresh(); };
    dashboard.showOrRaise();
    // A freshly shown dashboard starts on the overview page.
    EXPECT_EQ(dashboard.shownPage(), Page::overview);
    EXPECT_EQ(dashboard.windowTitle(), QStringLiteral("kavo flow"));
    save(dashboard, "dashboard-overview.png");

    // Redar starts folded: its pages have no entries until it is unfolded.
    EXPECT_EQ(named(dashboard, QStringLiteral("Bevægelser")), nullptr);
    // Unfolding the group adds its entries. processEvents lets the pending events run before the
    // new entry is looked up.
    QTest::mouseClick(named(dashboard, QStringLiteral("Fold Redar ud")), Qt::LeftButton);
    QApplication::processEvents();
    auto* gestures = named(dashboard, QStringLiteral("Bevægelser"));
    ASSERT_TRUE(gestures);
    QTest::mouseClick(gestures, Qt::LeftButton);
    // The sidebar click moves the session's page, and the dashboard follows through its refresh.
    EXPECT_EQ(rig_.session().page(), Page::redarGestures);
    EXPECT_EQ(dashboard.shownPage(), Page::redarGestures);
    save(dashboard, "dashboard-gestures.png");

    // The gesture entries share one view, which shows the entry's section.
    QTest::mouseClick(named(dashboard, QStringLiteral("Genveje")), Qt::LeftButton);
    // Lets the click's events run before the shown page and the buttons' visibility are read.
    QApplication::processEvents();
    EXPECT_EQ(dashboard.shownPage(), Page::redarShortcuts);
    // The shortcuts section counts as shown only if its add button is both present and visible.
    bool addRuleShown = false;
    for (QAbstractButton* button : dashboard.findChildren<QAbstractButton*>())
        addRuleShown = addRuleShown ||
                       (button->text() == QStringLiteral("+ Tilføj genvej") && button->isVisible());
    EXPECT_TRUE(addRuleShown) << "the shortcuts section is not shown";
}

// The session's error stands above the page until the user closes it.
TEST_F(ShellViewsTest, TheDashboardShowsTheSessionsErrorUntilItIsClosed) {
    // The close button exists from the start but stays hidden while the store holds no error.
    DashboardWindow dashboard(rig_.pageContext());
    rig_.session().onChange = [&dashboard] { dashboard.refresh(); };
    dashboard.showOrRaise();
    QAbstractButton* close = named(dashboard, QStringLiteral("Luk besked"));
    ASSERT_TRUE(close);
    EXPECT_FALSE(close->isVisible());

    const QString error = QStringLiteral("Historikken kunne ikke gemmes: disken er fuld");
    // Setting the error through the store fires onChange, and the dashboard's refresh makes the
    // banner visible.
    rig_.session().store().setError(error.toStdString());
    EXPECT_TRUE(close->isVisible());
    bool shown = false;
    // Any visible label with the exact error text counts as the banner on show.
    for (QLabel* label : dashboard.findChildren<QLabel*>())
        shown = shown || (label->text() == error && label->isVisible());
    EXPECT_TRUE(shown) << "the error text is not on show";
    save(dashboard, "dashboard-error.png");

    // Closing clears the error in the store itself, not just in the view, and the button hides
    // again.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(rig_.session().store().error());
    EXPECT_FALSE(close->isVisible());
}

} // namespace
} // namespace kavo
