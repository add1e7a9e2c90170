// Our windows as the pointer finds them in desktop space: the capsule, a
// frameless tool window placed by its own conversion from desktop space, and
// a window openbox decorates, whose title bar counts as ours too.
#include "platform/linux/qt/QtOwnWindows.h"

#include "QtApplicationFixture.h"
#include "dictation/ui/CapsuleWidget.h"
#include "platform/Rect.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace kavo {
namespace {

// The desktop-space point at the middle of the Qt pixel `pixel`.
Point desktopPoint(QPoint pixel) {
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    return {pixel.x() + 0.5, primary.y() + primary.height() - pixel.y() - 0.5};
}

class QtOwnWindowsTest : public testsupport::QtApplicationFixture {
protected:
    QtOwnWindows windows_;
};

TEST_F(QtOwnWindowsTest, TheCapsuleCountsInsideItsFrameUntilItIsHidden) {
    CapsuleWidget capsule(false);
    const Rect frame{{700, 140}, {CapsulePanel::width, CapsulePanel::height}};
    capsule.orderFront(frame.origin);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&capsule));

    const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    struct Case {
        Point location;
        bool inside;
    };
    const std::vector<Case> cases{
        {{frame.midX(), frame.midY()}, true},
        {{frame.minX() + 1, frame.minY() + 1}, true},
        {{frame.maxX() - 1, frame.maxY() - 1}, true},
        {{frame.minX() - 1, frame.midY()}, false},
        {{frame.maxX() + 1, frame.midY()}, false},
        {{frame.midX(), frame.minY() - 1}, false},
        {{frame.midX(), frame.maxY() + 1}, false},
        // Where the frame would be if y ran down from the top.
        {{frame.midX(), screenHeight - frame.midY()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.location.x << ", " << c.location.y);
        EXPECT_EQ(windows_.contains(c.location), c.inside);
    }

    capsule.orderOut();
    for (const Case& c : cases)
        EXPECT_FALSE(windows_.contains(c.location));
}

TEST_F(QtOwnWindowsTest, ADecoratedWindowCountsWithItsTitleBar) {
    QWidget window;
    window.setGeometry(300, 300, 400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow* handle = window.windowHandle();
    // openbox puts its frame around the window once it manages it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handle->frameMargins().top() > 0; }, 10000))
        << "openbox drew no title bar";

    const QRect inner = handle->geometry();
    const QRect outer = handle->frameGeometry();
    const int x = inner.center().x();
    EXPECT_TRUE(windows_.contains(desktopPoint(inner.center())));
    EXPECT_TRUE(windows_.contains(desktopPoint({x, inner.top() - 1})));
    EXPECT_TRUE(windows_.contains(desktopPoint(outer.topLeft())));
    EXPECT_FALSE(windows_.contains(desktopPoint({x, outer.top() - 1})));
    EXPECT_FALSE(windows_.contains(desktopPoint({x, outer.bottom() + 1})));
    EXPECT_FALSE(windows_.contains(desktopPoint({outer.right() + 1, inner.center().y()})));

    window.hide();
    EXPECT_FALSE(windows_.contains(desktopPoint(inner.center())));
}

} // namespace
} // namespace kavo
