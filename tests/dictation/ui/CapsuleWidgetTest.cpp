// The capsule window on Qt's offscreen platform. Every mode is also saved
// as a PNG under the build tree (tests/dictation/ui/screenshots/), so a
// person can look at it.
#include "dictation/ui/CapsuleWidget.h"

#include "dictation/ui/CapsuleButton.h"
#include "tests/support/OffscreenQtTest.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo {
namespace {

class CapsuleWidgetTest : public testsupport::OffscreenQtTest {
protected:
    // The right button's flags follow the same rule as the overlay: a check while recording or
    // ready, a microphone while idle or failed, and hidden while processing.
    static CapsuleState stateFor(CapsuleMode mode) {
        CapsuleState s;
        s.mode = mode;
        s.level = 0.7;
        s.time = 0.4;
        s.pasteShortcut = "Ctrl V";
        s.toolTip = "Lytter …  Esc annullerer\nHold Alt · indsæt Ctrl+V";
        s.accessibleName = "Optager · 0:03 · Escape annullerer";
        s.left = {"Luk dikteringspanel", "Luk · Escape", "Luk dikteringspanel"};
        s.right = {"Start optagelse", "Start optagelse", "Start optagelse"};
        s.right.showsCheck = mode == CapsuleMode::recording || mode == CapsuleMode::ready;
        s.right.showsMicrophone = mode == CapsuleMode::idle || mode == CapsuleMode::failed;
        s.right.hidden = mode == CapsuleMode::processing;
        return s;
    }
};

// The window flag, the show-without-activating attribute and the no-focus policy on the capsule
// and both buttons keep it from taking focus; its size is pinned at 196 by 58.
TEST_F(CapsuleWidgetTest, NeverTakesTheKeyboardFocus) {
    CapsuleWidget capsule(false);
    EXPECT_TRUE(capsule.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(capsule.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(capsule.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(capsule.leftButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(capsule.rightButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(capsule.size(), QSize(196, 58));
}

TEST_F(CapsuleWidgetTest, ShowsWhatItIsGivenAndPassesClicksBack) {
    CapsuleWidget capsule(false);
    std::vector<std::string> clicks;
    capsule.onPrimary = [&] { clicks.push_back("primary"); };
    capsule.onClose = [&] { clicks.push_back("close"); };
    CapsuleState state = stateFor(CapsuleMode::ready);
    state.right = {"Kopiér tekst og luk · indsæt med Ctrl+V", "tip", "navn", true, false, false};
    // render copies the tooltip and names onto the widget and the right button, and showsCheck
    // picks the check glyph.
    capsule.render(state);
    capsule.orderFront({100, 24});
    EXPECT_TRUE(capsule.isVisible());
    EXPECT_EQ(capsule.toolTip().toStdString(), state.toolTip);
    EXPECT_EQ(capsule.accessibleName().toStdString(), state.accessibleName);
    EXPECT_EQ(capsule.rightButton()->text().toStdString(),
              "Kopiér tekst og luk · indsæt med Ctrl+V");
    EXPECT_EQ(capsule.rightButton()->accessibleName().toStdString(), "navn");
    EXPECT_EQ(capsule.rightButton()->glyph(), CapsuleButton::Glyph::check);

    // The right button calls onPrimary and the left one onClose, in the order clicked.
    QTest::mouseClick(capsule.rightButton(), Qt::LeftButton);
    QTest::mouseClick(capsule.leftButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, (std::vector<std::string>{"primary", "close"}));

    capsule.render(stateFor(CapsuleMode::processing));
    // Rendering processing mode hides the right button.
    EXPECT_FALSE(capsule.rightButton()->isVisible()) << "no primary action while processing";
    capsule.orderOut();
    EXPECT_FALSE(capsule.isVisible());
}

TEST_F(CapsuleWidgetTest, PlacedFromDesktopSpaceWithItsOriginAtTheBottomLeft) {
    CapsuleWidget capsule(false);
    capsule.orderFront({100, 24});
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The origin counts upward from the screen's bottom edge: on a screen 1080 high, y = 1080 − 24
    // − 58 = 998.
    EXPECT_EQ(capsule.pos(), QPoint(100, screen.bottom() + 1 - 24 - 58));
}

// Drawn opaque (no compositor), every mode looks as it should: dark glass,
// white marks in the middle, the light right button, and the corners cut
// away by the shape.
TEST_F(CapsuleWidgetTest, EveryModeDrawsItsOwnMarks) {
    struct Case {
        CapsuleMode mode;
        const char* file;
        // A point of 0, 0 means the mode's mark is not checked.
        QPoint markedPixel; // a pixel the mode paints near white
    };
    const std::vector<Case> cases = {
        {CapsuleMode::idle, "idle.png", {58 + 7 * 8 + 1, 29}},
        {CapsuleMode::recording, "recording.png", {58 + 7 * 8 + 1, 29}},
        {CapsuleMode::processing, "processing.png", {95, 29}},
        {CapsuleMode::ready, "ready.png", {0, 0}},
        {CapsuleMode::failed, "failed.png", {0, 0}},
    };
    for (const auto& c : cases) {
        CapsuleWidget capsule(false);
        capsule.render(stateFor(c.mode));
        capsule.orderFront({0, 0});
        const QImage image = capsule.grab().toImage();
        // The case stops if the screenshot cannot be saved.
        ASSERT_TRUE(image.save(QString::fromStdString((screenshots() / c.file).string())));
        // Both sample points sit at y 18, one in each button; the right one is skipped while
        // processing because that button is hidden.
        EXPECT_LT(qGray(image.pixel(30, 18)), 150) << c.file << ": the left button is dark grey";
        if (c.mode != CapsuleMode::processing) {
            EXPECT_GT(qGray(image.pixel(166, 18)), 200) << c.file << ": the right button is light";
        }
        if (c.markedPixel != QPoint(0, 0)) {
            EXPECT_GT(qGray(image.pixel(c.markedPixel)), 120) << c.file;
        }
        // The mask leaves out the corner pixel and keeps the centre, 98, 29, of the 196 by 58
        // capsule.
        EXPECT_FALSE(capsule.mask().contains(QPoint(0, 0))) << "the corners are cut away";
        EXPECT_TRUE(capsule.mask().contains(QPoint(98, 29)));
    }
}

} // namespace
} // namespace kavo
