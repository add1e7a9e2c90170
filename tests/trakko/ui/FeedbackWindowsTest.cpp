// The toast and the glow windows on Qt's offscreen platform. Every variant
// is also saved as a PNG under the build tree (tests/trakko/ui/screenshots/),
// so a person can look at it.
#include "core/AppLanguage.h"
#include "platform/fake/FakeDisplays.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeOwnWindows.h"
#include "tests/support/OffscreenQtTest.h"
#include "tests/support/TempFolder.h"
#include "trakko/GestureFeedback.h"
#include "trakko/ui/GlowWindow.h"
#include "trakko/ui/QtGlowView.h"
#include "trakko/ui/QtToastView.h"
#include "trakko/ui/ToastWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

// The fixture supplies the fakes GestureFeedback needs and helpers that write PNGs under
// screenshots().
class FeedbackWindowsTest : public testsupport::OffscreenQtTest {
protected:
    // Fails the current test when the PNG cannot be written.
    static void save(const QImage& image, const char* file) {
        ASSERT_TRUE(image.save(QString::fromStdString((screenshots() / file).string())));
    }

    // Saves what the screen shows of `window` over a grey desktop: only
    // what its mask leaves, when it has one. Returns the window's own image.
    static QImage saveOnDesktop(QWidget& window, const char* file) {
        // grab() renders the widget in full, ignoring its mask, so the returned image still holds
        // pixels outside the mask.
        const QImage image = window.grab().toImage();
        QImage shown(image.size(), QImage::Format_ARGB32);
        shown.fill(QColor(90, 90, 90));
        QPainter painter(&shown);
        // Clipping to the mask lets the grey desktop show where the window is cut away. An empty
        // mask means no clipping.
        if (!window.mask().isEmpty()) painter.setClipRegion(window.mask());
        painter.drawImage(0, 0, image);
        painter.end();
        save(shown, file);
        return image;
    }

    // Bottom edge of the primary screen in Qt's downward y. A desktop-space y converts to Qt as
    // bottom - y - height, for example bottom - 20 - 48 for a toast at y 20.
    static int primaryBottom() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return screen.y() + screen.height();
    }

    // The toast the feedback logic puts up for this content, in `language`.
    ToastLayout toastFor(const std::string& title, const AppIcon& icon,
                         std::optional<FeedbackVisibility> visibility,
                         AppLanguage language = AppLanguage::danish) {
        // This view is never shown; it only measures label widths with the real font for the
        // layout GestureFeedback computes.
        QtToastView measure(false);
        RecordingView view(measure);
        GestureFeedback feedback(view, displays_, own_, queue_);
        feedback.show(title, icon, visibility);
        // If no layout arrives the test fails, but a default layout is returned so the caller can
        // carry on.
        EXPECT_TRUE(view.layout);
        ToastLayout layout = view.layout.value_or(ToastLayout{});
        if (visibility) {
            // Replaces the eye text and the window title with those for `language`, so one fixture
            // produces both Danish and English variants.
            layout.eyeDescription = GestureFeedback::eyeDescription(*visibility, title, language);
            layout.windowTitle = layout.eyeDescription;
        }
        return layout;
    }

    // Measures with the real label font and keeps the layout it is given.
    struct RecordingView final : ToastView {
        explicit RecordingView(const QtToastView& measure)
            : measure(measure) {}
        double labelWidth(const std::string& title) const override {
            return measure.labelWidth(title);
        }
        void show(const ToastLayout& l) override { layout = l; }
        void hide() override {}
        // Borrowed reference; the measuring view must outlive this object, as it does when both
        // are locals in toastFor.
        const QtToastView& measure;
        std::optional<ToastLayout> layout;
    };

    // One 1920x1080 display with a 24-point bottom panel, and the pointer on it.
    void SetUp() override {
        displays_.all = {{{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1056}}}};
        displays_.pointer = {700, 300};
    }

    FakeDisplays displays_;
    FakeOwnWindows own_;
    FakeMainQueue queue_;
};

// Checks the flags that make a window an overlay: a tooltip-type window that is frameless, stays
// on top, bypasses the window manager, and never takes focus or input.
void expectOverlay(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(window.windowType(), Qt::ToolTip);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(flags & Qt::WindowTransparentForInput) << "clicks go to the window below";
    EXPECT_TRUE(flags & Qt::X11BypassWindowManagerHint);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window.focusPolicy(), Qt::NoFocus);
}

// How far a pixel is from the capsule's own colour.
int distanceFromBackground(const QImage& image, QPoint pixel) {
    // Sums the absolute red, green and blue differences from the palette's window colour, giving 0
    // to 765.
    const QColor background = QApplication::palette().color(QPalette::Window);
    const QColor c = image.pixelColor(pixel);
    return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
           std::abs(c.blue() - background.blue());
}

// Whether anything but the background is drawn inside `area`.
bool drawnIn(const QImage& image, const QRect& area) {
    // QRect's right() and bottom() are inclusive, so the loops cover every pixel of the area. Any
    // pixel more than 120 away counts as drawn.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (distanceFromBackground(image, {x, y}) > 120) return true;
    return false;
}

TEST_F(FeedbackWindowsTest, ToastVariantsDrawTheirIconNameAndEye) {
    struct Case {
        const char* file;
        std::string title;
        std::optional<FeedbackVisibility> visibility;
        AppLanguage language;
        const char* eyeSays;
    };
    const std::vector<Case> cases = {
        {"toast-message.png", "Ingen genvej til cirkel", std::nullopt, AppLanguage::danish, ""},
        {"toast-shown-da.png", "Tekstredigering", FeedbackVisibility::shown, AppLanguage::danish,
         "Viser Tekstredigering"},
        {"toast-hidden-da.png", "Tekstredigering", FeedbackVisibility::hidden, AppLanguage::danish,
         "Skjuler Tekstredigering"},
        {"toast-shown-en.png", "Text Editor", FeedbackVisibility::shown, AppLanguage::english,
         "Showing Text Editor"},
        {"toast-hidden-en.png", "Text Editor", FeedbackVisibility::hidden, AppLanguage::english,
         "Hiding Text Editor"},
    };
    // Eye crops: index 0 for shown, 1 for hidden. The English cases come last and overwrite the
    // Danish crops.
    QImage eyes[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ToastLayout layout = toastFor(c.title, {}, c.visibility, c.language);
        QtToastView view(false);
        view.show(layout);
        ToastWindow* toast = view.window();
        ASSERT_TRUE(toast);
        expectOverlay(*toast);
        // With an eye the window title is the eye's description; a plain message is titled with
        // its own text.
        EXPECT_EQ(toast->windowTitle().toStdString(),
                  c.visibility ? std::string(c.eyeSays) : c.title);
        EXPECT_EQ(toast->label()->text().toStdString(), c.title) << "fits: not cut";
        // The eye exists exactly when a visibility is given.
        ASSERT_EQ(toast->eye() != nullptr, c.visibility.has_value());
        if (toast->eye()) {
            EXPECT_EQ(toast->eye()->accessibleDescription().toStdString(), c.eyeSays);
        }

        const QImage image = saveOnDesktop(*toast, c.file);
        // The toast is always 48 pixels high; its width comes from the computed layout.
        EXPECT_EQ(image.size(), QSize(static_cast<int>(layout.frame.width()), 48));
        EXPECT_TRUE(drawnIn(image, toast->iconView()->geometry())) << "the cursor arrow";
        EXPECT_TRUE(drawnIn(image, toast->label()->geometry())) << "the name";
        if (toast->eye()) {
            EXPECT_TRUE(drawnIn(image, toast->eye()->geometry()));
            // The eye starts at least 10 pixels right of the label.
            EXPECT_GE(toast->eye()->geometry().left(), toast->label()->geometry().right() + 10);
            eyes[*c.visibility == FeedbackVisibility::shown ? 0 : 1] =
                image.copy(toast->eye()->geometry());
        }
        // A capsule: the corners are cut away, the middle is not.
        EXPECT_FALSE(toast->mask().contains(QPoint(1, 1)));
        EXPECT_FALSE(toast->mask().contains(QPoint(toast->width() - 2, 46)));
        EXPECT_TRUE(toast->mask().contains(QPoint(toast->width() / 2, 24)));
        EXPECT_TRUE(toast->mask().contains(QPoint(24, 2)));
    }
    // QImage comparison is by pixel data, so the two crops must actually differ in what they draw.
    EXPECT_NE(eyes[0], eyes[1]) << "the crossed-out eye differs from the eye";
}

TEST_F(FeedbackWindowsTest, ALongNameIsCutAtTheEndAndTheToastStopsAt360) {
    const std::string title =
        "Et program med et meget langt navn som ingen toast har plads til på én linje";
    const ToastLayout layout = toastFor(title, {}, FeedbackVisibility::shown);
    // The title is too long for any width, so the toast stops at its 360-point cap.
    EXPECT_EQ(layout.frame.width(), 360);
    QtToastView view(false);
    view.show(layout);
    ToastWindow& toast = *view.window();
    saveOnDesktop(toast, "toast-long-name.png");
    const QString shown = toast.label()->text();
    // U+2026 is the horizontal ellipsis.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Dropping the ellipsis must leave a prefix of the full title, so only its end was cut.
    EXPECT_TRUE(QString::fromStdString(title).startsWith(shown.chopped(1)));
    EXPECT_LE(toast.label()->width(), 360 - 100);
    EXPECT_LE(toast.eye()->geometry().right(), 360 - 16) << "the eye stays inside";
    // The accessible name keeps the full title even though the label text is cut.
    EXPECT_EQ(toast.label()->accessibleName().toStdString(), title);
}

// The icon names a theme icon that does not exist plus a file, so the toast must fall back to the
// file. With an empty file as well, it must draw the cursor arrow.
TEST_F(FeedbackWindowsTest, TheToastShowsTheAppsIconOrElseTheCursorArrow) {
    testsupport::TempFolder folder;
    QImage red(48, 48, QImage::Format_ARGB32);
    red.fill(QColor(220, 20, 20));
    const std::string file = (folder.path() / "app.png").string();
    ASSERT_TRUE(red.save(QString::fromStdString(file)));

    QtToastView withIcon(false);
    withIcon.show(toastFor("Rød", {"kavo-no-such-icon", file}, std::nullopt));
    const QPixmap icon = withIcon.window()->iconView()->pixmap();
    // The 48x48 file is scaled to 24x24, and its centre pixel keeps the file's red.
    EXPECT_EQ(icon.size(), QSize(24, 24)) << "scaled down to fit";
    EXPECT_EQ(icon.toImage().pixelColor(12, 12), QColor(220, 20, 20));
    saveOnDesktop(*withIcon.window(), "toast-app-icon.png");

    QtToastView without(false);
    without.show(toastFor("Rød", {"kavo-no-such-icon", ""}, std::nullopt));
    const QImage arrow = without.window()->iconView()->pixmap().toImage();
    ASSERT_FALSE(arrow.isNull());
    // An opaque pixel on the arrow and a transparent one beside it show a drawn arrow rather than
    // an empty pixmap.
    EXPECT_NE(arrow.pixelColor(8, 10).alpha(), 0) << "the arrow's body";
    EXPECT_EQ(arrow.pixelColor(21, 3).alpha(), 0) << "beside the arrow";
}

TEST_F(FeedbackWindowsTest, TheToastIsPlacedFromDesktopSpaceAndReplacedOnEveryShow) {
    QtToastView view(false);
    ToastLayout layout = toastFor("Mail", {}, std::nullopt);
    layout.frame.origin = {300, 20};
    view.show(layout);
    // Desktop y 20 converts to Qt y primaryBottom - 20 - 48, using the toast's height of 48.
    EXPECT_EQ(view.window()->pos(), QPoint(300, primaryBottom() - 20 - 48));
    EXPECT_TRUE(view.window()->isVisible());
    const ToastWindow* first = view.window();
    view.show(toastFor("Kalender", {}, std::nullopt));
    // Each show builds a new window, and hide destroys it, leaving window() null.
    EXPECT_NE(view.window(), first);
    view.hide();
    EXPECT_EQ(view.window(), nullptr);
}

// The constructor flag turns on the composited look: a translucent background instead of a mask.
TEST_F(FeedbackWindowsTest, WithACompositorTheToastIsTranslucentAndUnmasked) {
    QtToastView view(true);
    view.show(toastFor("Tekstredigering", {}, FeedbackVisibility::shown));
    ToastWindow& toast = *view.window();
    EXPECT_TRUE(toast.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(toast.mask().isEmpty());
    const QImage image = saveOnDesktop(toast, "toast-composited.png");
    // Without a mask the capsule's corners must be transparent pixels in the image itself, while
    // the middle stays nearly opaque.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "outside the capsule";
    EXPECT_GT(image.pixelColor(toast.width() / 2, 24).alpha(), 200);
}

TEST_F(FeedbackWindowsTest, TheGlowIsAHaloWithACompositorAndARingWithout) {
    // Components are fractions from 0 to 1: 255, 122 and 26 out of 255, with full alpha.
    const GlowColor orange{1.0, 122.0 / 255, 26.0 / 255, 1.0};
    {
        QtGlowView view(true, AppLanguage::danish);
        // make() must succeed before the view has a window to configure.
        ASSERT_TRUE(view.make());
        view.setColor(orange);
        view.moveTo({100, 200});
        view.show(true);
        GlowWindow& glow = *view.window();
        expectOverlay(glow);
        EXPECT_EQ(glow.windowTitle(), QStringLiteral("kavo flow markør-glow"));
        EXPECT_EQ(glow.size(), QSize(64, 64));
        // Desktop y 200 converts to Qt y primaryBottom - 200 - 64 for the 64-pixel window.
        EXPECT_EQ(glow.pos(), QPoint(100, primaryBottom() - 200 - 64));
        // show(true) starts breathing. show(false) stops it and leaves the window at its resting
        // opacity of about 0.7.
        EXPECT_TRUE(view.isBreathing());
        view.show(false);
        EXPECT_FALSE(view.isBreathing()) << "reduce motion";
        EXPECT_NEAR(glow.windowOpacity(), 0.7, 0.01);

        const QImage halo = glow.grab().toImage();
        save(halo, "glow-halo.png");
        const QColor middle = halo.pixelColor(32, 32);
        // The halo's alpha falls from about 0.3 at the centre to 0.1 ten pixels out, to almost
        // nothing at 19 pixels, and to none at 22 pixels and in the corner.
        EXPECT_NEAR(middle.alphaF(), 0.3, 0.03);
        // Red above green above blue, as in the orange set above.
        EXPECT_GT(middle.redF(), middle.greenF());
        EXPECT_GT(middle.greenF(), middle.blueF());
        EXPECT_NEAR(halo.pixelColor(32, 22).alphaF(), 0.1, 0.03) << "halfway out";
        EXPECT_LT(halo.pixelColor(32, 13).alpha(), 8) << "fades to nothing at the rim";
        EXPECT_EQ(halo.pixelColor(32, 10).alpha(), 0) << "outside the halo";
        EXPECT_EQ(halo.pixelColor(4, 4).alpha(), 0);
        // To look at: the halo over a grey desktop at the resting opacity.
        QImage onGrey(halo.size(), QImage::Format_ARGB32);
        onGrey.fill(QColor(90, 90, 90));
        QPainter painter(&onGrey);
        // Draws at the window's resting opacity, so the saved PNG looks like the glow on screen.
        painter.setOpacity(0.7);
        painter.drawImage(0, 0, halo);
        painter.end();
        save(onGrey, "glow-halo-on-grey.png");
        view.hide();
        EXPECT_FALSE(glow.isVisible());
        EXPECT_FALSE(view.isBreathing());
    }
    {
        // Without a compositor the glow is a masked ring at full opacity and does not breathe.
        QtGlowView view(false, AppLanguage::english);
        ASSERT_TRUE(view.make());
        view.setColor(orange);
        view.show(true);
        GlowWindow& glow = *view.window();
        EXPECT_EQ(glow.windowTitle(), QStringLiteral("kavo flow cursor glow"));
        EXPECT_FALSE(view.isBreathing()) << "nothing to fade without a compositor";
        EXPECT_DOUBLE_EQ(glow.windowOpacity(), 1.0);
        const QRegion ring = glow.mask();
        // The ring covers points 17 and 18 pixels from the centre (32, 32), but not the centre
        // itself, the pointer's tip at (27, 26), or the corner.
        EXPECT_TRUE(ring.contains(QPoint(15, 32)));
        EXPECT_TRUE(ring.contains(QPoint(32, 50)));
        EXPECT_FALSE(ring.contains(QPoint(32, 32))) << "the desktop shows in the middle";
        EXPECT_FALSE(ring.contains(QPoint(27, 26))) << "the pointer's tip stays uncovered";
        EXPECT_FALSE(ring.contains(QPoint(4, 4)));
        const QImage image = saveOnDesktop(glow, "glow-ring.png");
        // Inside the ring the colour is exactly the orange, converted to 0–255 components.
        EXPECT_EQ(image.pixelColor(15, 32), QColor(255, 122, 26));
    }
}

} // namespace
} // namespace kavo
