// The toast and the glow on the harness's desktop (two monitors side by
// side, openbox, no compositing manager), driven by the feedback logic over
// the real adapters. The test's "user" moves the pointer and clicks with
// XTest on an X connection of its own; what the server holds (geometry,
// shape, the active window) is read there too.
#include "platform/linux/gio/GioDesktop.h"
#include "platform/linux/qt/QtMainQueue.h"
#include "platform/linux/qt/QtOwnWindows.h"
#include "platform/linux/x11/CompositingManager.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/XRandrDisplays.h"
#include "tests/desktop/QtApplicationFixture.h"
#include "tests/support/QtPump.h"
#include "trakko/CursorGlow.h"
#include "trakko/GestureFeedback.h"
#include "trakko/ui/GlowWindow.h"
#include "trakko/ui/QtGlowView.h"
#include "trakko/ui/QtToastView.h"
#include "trakko/ui/ToastWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>
// After gtest, whose names Xlib's macros (None, Bool) would rewrite.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

namespace kavo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::pumpFor;
using testsupport::pumpUntil;

// The harness's right monitor, in root coordinates.
constexpr int rightMonitorX = 1920;
// With rightMonitorX these give the expected placements: the right monitor's centre is at x 1920 +
// 960 = 2880 and the left one's at 960, and a toast whose bottom edge is 20 above the bottom of a
// 1080-high monitor ends at y 1060.
constexpr int monitorWidth = 1920;
constexpr int monitorHeight = 1080;

// A plain window of ours under where the toast will be: blue, counting the
// clicks it gets.
class WindowBelow final : public QWidget {
public:
    // Global position of each press, in the order they arrived; a test compares the first one with
    // the point it clicked.
    std::vector<QPoint> presses;

protected:
    // Solid blue, so a screen grab can tell this window from the toast: blue at a toast corner
    // means the toast's shape left that pixel out.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 255)); }
    // Only presses are recorded; releases go to the default handling.
    void mousePressEvent(QMouseEvent* event) override {
        presses.push_back(event->globalPosition().toPoint());
    }
};

// Root-relative top-left and the window's size as the server reports it, without its border.
struct Geometry {
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
};

// The person at the mouse, and a second pair of eyes on the X server.
class User {
public:
    // Its own connection to the default display, apart from Qt's; a failed open leaves display_
    // null, and the fixture asserts ready() before anything else uses it.
    User()
        : display_(XOpenDisplay(nullptr)) {}
    ~User() {
        if (display_) XCloseDisplay(display_);
    }
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    bool ready() const { return display_ != nullptr; }
    // Screen -1 lets XTest use the current screen, and the coordinates are absolute on its root.
    // XSync waits until the server has processed the motion, so the pointer is already there when
    // this returns.
    void moveTo(int x, int y) {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XSync(display_, False);
    }
    // A press then a release of button 1, synced like moveTo so the click has reached the server
    // before the test pumps events.
    void click() {
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
    }
    // Reads _NET_ACTIVE_WINDOW from the root window, which the window manager keeps up to date. It
    // returns 0 when the call fails or the property is absent, has another type or holds other
    // than exactly one window, and it frees the data in every case.
    Window activeWindow() const {
        const Atom active = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window window = 0;
        if (XGetWindowProperty(display_, DefaultRootWindow(display_), active, 0, 1, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            data && count == 1)
            window = *reinterpret_cast<Window*>(data);
        if (data) XFree(data);
        return window;
    }
    // The server's keyboard focus, which can differ from the window manager's active window; both
    // are checked so neither may move.
    Window focus() const {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        return focus;
    }
    // Where the window is on the root window, as the server has it.
    std::optional<Geometry> geometry(Window window) const {
        Window root = 0, child = 0;
        Geometry g;
        int x = 0, y = 0;
        unsigned border = 0, depth = 0;
        if (!XGetGeometry(display_, window, &root, &x, &y, &g.width, &g.height, &border, &depth))
            return std::nullopt;
        XTranslateCoordinates(display_, window, root, 0, 0, &g.x, &g.y, &child);
        return g;
    }
    // IsViewable needs the window and all its ancestors to be mapped; a failed attribute query
    // counts as not viewable.
    bool isViewable(Window window) const {
        XWindowAttributes a{};
        return XGetWindowAttributes(display_, window, &a) && a.map_state == IsViewable;
    }
    // Override-redirect windows are not managed by the window manager, so it neither frames,
    // places nor activates them.
    bool overridesRedirect(Window window) const {
        XWindowAttributes a{};
        return XGetWindowAttributes(display_, window, &a) && a.override_redirect;
    }
    // The window's shape of `kind` (ShapeBounding, ShapeInput), or none when
    // it has none of its own.
    std::optional<std::vector<XRectangle>> shape(Window window, int kind) const {
        Bool bounding = False, clip = False;
        int xb = 0, yb = 0, xc = 0, yc = 0;
        unsigned wb = 0, hb = 0, wc = 0, hc = 0;
        XShapeQueryExtents(display_, window, &bounding, &xb, &yb, &wb, &hb, &clip, &xc, &yc, &wc,
                           &hc);
        // Only the bounding shape is checked for having been set. For ShapeInput the rectangles
        // are always fetched, so an empty vector means an input region with no area.
        if (kind == ShapeBounding && !bounding) return std::nullopt;
        int count = 0, ordering = 0;
        XRectangle* rects = XShapeGetRectangles(display_, window, kind, &count, &ordering);
        std::vector<XRectangle> result(rects, rects + count);
        if (rects) XFree(rects);
        return result;
    }

private:
    Display* display_;
};

// Rectangles are in window coordinates and half-open: a rectangle at 0,0 of size 10×10 covers 9,9
// but not 10,10.
bool covers(const std::vector<XRectangle>& rects, int x, int y) {
    for (const XRectangle& r : rects)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
}

// Grabs the root window (id 0) over `area` and writes a PNG under screenshots/ in the working
// directory, creating the folder first. A failed save is a non-fatal expectation.
void saveScreen(const QRect& area, const char* file) {
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(QGuiApplication::primaryScreen()
                    ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                    .save(QString("screenshots/") + file));
}

// The members are built in declaration order, so connections_ exists before displays_ is
// constructed from it.
class GestureFeedbackDesktop : public testsupport::QtApplicationFixture {
protected:
    // The Qt application is set up before any widget is made. The tests expect the shape path, so
    // a running compositing manager fails them here. below_ spans x 2580–3180 and y 660–1080,
    // which holds the toast's expected rectangle around x 2880 and ending at y 1060. Waiting until
    // openbox activates it makes below_ the active window each test then checks against.
    void SetUp() override {
        QtApplicationFixture::SetUp();
        ASSERT_TRUE(user_.ready());
        ASSERT_TRUE(connections_.isUsable());
        ASSERT_FALSE(compositingManagerRunning(connections_.queries))
            << "the harness runs no compositing manager";
        // Under the bottom middle of the right monitor, where the toast goes.
        below_.setGeometry(rightMonitorX + 660, 660, 600, 420);
        below_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&below_));
        ASSERT_TRUE(pumpUntil([&] { return user_.activeWindow() == below_.winId(); }, 5s))
            << "openbox activates the new window";
    }

    User user_;
    X11Connections connections_;
    XRandrDisplays displays_{connections_};
    QtOwnWindows own_;
    QtMainQueue queue_;
    GioDesktop desktop_;
    WindowBelow below_;
};

TEST_F(GestureFeedbackDesktop, TheToastAppearsOnThePointersMonitorWithoutTakingFocus) {
    const Window activeBefore = user_.activeWindow();
    const Window focusBefore = user_.focus();
    // On the right monitor, since x 2400 ≥ 1920; the toast must follow the pointer there.
    user_.moveTo(2400, 300);

    // The compositor flag is false here, as SetUp asserts, so the view takes the path without a
    // compositor.
    QtToastView view(compositingManagerRunning(connections_.queries));
    GestureFeedback feedback(view, displays_, own_, queue_);
    const auto start = Clock::now();
    feedback.show("Tekstredigering", {}, FeedbackVisibility::shown);
    // show creates the window before it returns; only its mapping is waited for.
    ASSERT_TRUE(view.window());
    const Window toast = view.window()->winId();
    ASSERT_TRUE(pumpUntil([&] { return user_.isViewable(toast); }, 5s));
    // Reported only; the test sets no time limit.
    const double mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("toast mapped %.1f ms after show\n", mappedMs);
    // Gives the window time to settle before its geometry and pixels are read.
    pumpFor(200ms);

    const auto at = user_.geometry(toast);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->height, 48u);
    EXPECT_GE(at->width, 136u);
    // A tolerance of 1 allows for odd widths, whose half ends in .5.
    EXPECT_NEAR(at->x + at->width / 2.0, rightMonitorX + monitorWidth / 2.0, 1.0)
        << "in the middle of the right monitor";
    EXPECT_EQ(at->y + static_cast<int>(at->height), monitorHeight - 20) << "20 above the bottom";
    EXPECT_TRUE(user_.overridesRedirect(toast)) << "the window manager leaves it alone";

    EXPECT_EQ(user_.activeWindow(), activeBefore) << "the active window stays";
    EXPECT_EQ(user_.focus(), focusBefore) << "the keyboard stays where it was";
    EXPECT_TRUE(below_.isActiveWindow());

    // Without a compositor the capsule is cut out with a shape; it takes
    // no input at all.
    const auto bounding = user_.shape(toast, ShapeBounding);
    ASSERT_TRUE(bounding) << "no shape mask without a compositor";
    // The middle of the 48-high toast is in the shape, while the pixel 1,1 near the top-left
    // corner is cut away by the capsule's rounding.
    EXPECT_TRUE(covers(*bounding, at->width / 2, 24));
    EXPECT_FALSE(covers(*bounding, 1, 1));
    const auto input = user_.shape(toast, ShapeInput);
    ASSERT_TRUE(input);
    EXPECT_TRUE(input->empty()) << "clicks pass through";

    // Includes 40 pixels around the toast: 48 + 80 = 128 high.
    const QRect area(at->x - 40, at->y - 40, static_cast<int>(at->width) + 80, 128);
    saveScreen(area, "toast-on-desktop.png");
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, at->x, at->y, static_cast<int>(at->width), 48)
                              .toImage();
    // Corner 0,0 falls outside the shape, so the blue of below_ shows through, while a pixel near
    // the top middle is the toast's own.
    EXPECT_EQ(screen.pixelColor(0, 0), QColor(0, 0, 255)) << "the window below shows at a corner";
    EXPECT_NE(screen.pixelColor(static_cast<int>(at->width) / 2, 2), QColor(0, 0, 255))
        << "the toast is drawn";

    // A click on the toast lands in the window below it.
    const QPoint middle(at->x + static_cast<int>(at->width) / 2, at->y + 24);
    // The point is the toast's centre; with an empty input shape the press goes to below_, at the
    // same global position.
    user_.moveTo(middle.x(), middle.y());
    user_.click();
    ASSERT_TRUE(pumpUntil([&] { return !below_.presses.empty(); }, 5s))
        << "the click did not reach the window below";
    EXPECT_EQ(below_.presses.front(), middle);
    // A click through the toast does not dismiss it.
    EXPECT_TRUE(feedback.isShowing());

    // The toast leaves on its own; the 6 s limit gives room beyond the 3 s it is shown.
    ASSERT_TRUE(pumpUntil([&] { return !feedback.isShowing(); }, 6s)) << "gone after 3 s";
    // Once hidden, the view no longer holds a window.
    EXPECT_EQ(view.window(), nullptr);
}

TEST_F(GestureFeedbackDesktop, TheToastGoesToTheOtherMonitorWhenThePointerDoes) {
    // The path without a compositor, as on the harness.
    QtToastView view(false);
    GestureFeedback feedback(view, displays_, own_, queue_);
    // On the left monitor, so the toast should centre at x 960.
    user_.moveTo(300, 300);
    feedback.show("Mail", {}, std::nullopt);
    // The window is read anew on each call, since a replacing show need not reuse the same window.
    ASSERT_TRUE(pumpUntil([&] { return user_.isViewable(view.window()->winId()); }, 5s));
    const auto left = user_.geometry(view.window()->winId());
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->x + left->width / 2.0, monitorWidth / 2.0, 1.0);

    // Back on the right monitor; the replacing toast must move there, centred at 2880.
    user_.moveTo(3000, 900);
    const auto start = Clock::now();
    feedback.show("Kalender", {}, std::nullopt);
    ASSERT_TRUE(pumpUntil([&] { return user_.isViewable(view.window()->winId()); }, 5s));
    std::printf("replacing toast mapped %.1f ms after show\n",
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    const auto right = user_.geometry(view.window()->winId());
    ASSERT_TRUE(right);
    EXPECT_NEAR(right->x + right->width / 2.0, rightMonitorX + monitorWidth / 2.0, 1.0);
    feedback.hide();
}

TEST_F(GestureFeedbackDesktop, TheGlowFollowsThePointerAsARingThatTakesNoInput) {
    const Window activeBefore = user_.activeWindow();
    // Like the toast, the glow gets the compositor flag, which is false here, so its ring is cut
    // out with a shape.
    QtGlowView view(compositingManagerRunning(connections_.queries));
    CursorGlow glow(view, displays_, desktop_, queue_);
    user_.moveTo(2400, 500);
    glow.preview();
    ASSERT_TRUE(view.window());
    const Window window = view.window()->winId();
    ASSERT_TRUE(pumpUntil([&] { return user_.isViewable(window); }, 5s));

    // The window's top-left corner sits 27 left of and 26 above the tip.
    struct Step {
        int x, y;
    };
    // The last step moves to the left monitor, so the glow has to follow across monitors as well.
    for (const Step step : {Step{2400, 500}, Step{2650, 720}, Step{1000, 100}}) {
        SCOPED_TRACE(testing::Message() << step.x << ", " << step.y);
        user_.moveTo(step.x, step.y);
        const bool followed = pumpUntil(
            [&] {
                const auto g = user_.geometry(window);
                // With the 27, 26 offset, the tip at 2650, 720 puts the window at 2623, 694.
                return g && g->x == step.x - 27 && g->y == step.y - 26;
            },
            2s);
        const auto g = user_.geometry(window);
        ASSERT_TRUE(g);
        EXPECT_TRUE(followed) << "at " << g->x << ", " << g->y;
        EXPECT_EQ(g->width, 64u);
    }
    EXPECT_TRUE(user_.overridesRedirect(window));
    EXPECT_EQ(user_.activeWindow(), activeBefore);
    const auto ring = user_.shape(window, ShapeBounding);
    ASSERT_TRUE(ring);
    // Window coordinates: 15, 32 is on the ring left of the centre, and 27, 26 is where the
    // pointer's tip is, inside the ring's hole.
    EXPECT_TRUE(covers(*ring, 15, 32));
    EXPECT_FALSE(covers(*ring, 27, 26)) << "the pointer's tip stays uncovered";
    const auto input = user_.shape(window, ShapeInput);
    ASSERT_TRUE(input);
    EXPECT_TRUE(input->empty());

    user_.moveTo(2650, 720);
    pumpFor(100ms);
    // 160 × 160 around the pointer, which the 64-wide glow sits inside.
    saveScreen(QRect(2650 - 80, 720 - 80, 160, 160), "glow-on-desktop.png");

    // What one tick costs: the pointer query and a move (by a point each
    // time, as Qt skips a move to where the window already is).
    const Point tip = displays_.pointerLocation();
    const auto start = Clock::now();
    constexpr int ticks = 600;
    for (int i = 0; i < ticks; ++i) {
        const Point p = displays_.pointerLocation();
        // The window is set where CursorGlow places it for this tip, plus 0 or 1 in turn so every
        // move is to a new place.
        view.moveTo({p.x - CursorGlow::offset.x + (i % 2), p.y - CursorGlow::offset.y});
    }
    std::printf("glow tick (pointer query + move): %.1f us\n",
                std::chrono::duration<double, std::micro>(Clock::now() - start).count() / ticks);
    EXPECT_EQ(displays_.pointerLocation(), tip);

    glow.hide();
    // hide unmaps the window on the server, not just in Qt.
    ASSERT_TRUE(pumpUntil([&] { return !user_.isViewable(window); }, 5s));
    EXPECT_FALSE(glow.isVisible());
}

} // namespace
} // namespace kavo
