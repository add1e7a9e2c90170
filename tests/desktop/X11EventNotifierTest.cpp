// The Qt main loop driving the event connection: key events typed by the
// test's own "user" connection reach a watcher without anyone calling
// dispatchPending().
#include "platform/linux/qt/X11EventNotifier.h"

#include "platform/linux/x11/KeyPostLedger.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11Keymap.h"
#include "platform/linux/x11/XiKeyEvents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
// After gtest, whose names Xlib's macros (None, Bool) would rewrite.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kavo {
namespace {

constexpr unsigned xKeyA = 38;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

class X11EventNotifierTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "desktop_x11_keys_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    void SetUp() override {
        ASSERT_TRUE(connections_.isUsable()) << "run under scripts/desktop-harness";
        ASSERT_TRUE(user_);
    }

    // The user types A.
    void typeA() {
        XTestFakeKeyEvent(user_.get(), xKeyA, True, 0);
        XTestFakeKeyEvent(user_.get(), xKeyA, False, 0);
        XSync(user_.get(), False);
    }

    // Runs the Qt loop, as the program does, until the key event arrived;
    // false when it did not within a bound no working loop comes near.
    bool loopUntilSeen() {
        if (seen_.empty()) {
            QEventLoop loop;
            loop_ = &loop;
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
            loop_ = nullptr;
        }
        return !seen_.empty();
    }

    X11Connections connections_;
    X11Keymap keymap_{connections_};
    KeyPostLedger ledger_;
    XiKeyEvents keyEvents_{connections_, keymap_, ledger_};
    X11EventNotifier notifier_{connections_.events};
    std::unique_ptr<Display, DisplayCloser> user_{XOpenDisplay(nullptr)};
    std::vector<KeyEvent> seen_;
    QEventLoop* loop_ = nullptr;
    Subscription watch_ = keyEvents_.watch([this](const KeyEvent& event) {
        seen_.push_back(event);
        if (loop_) loop_->quit();
    });
};

TEST_F(X11EventNotifierTest, DeliversWhenTheSocketTurnsReadable) {
    typeA();
    ASSERT_TRUE(loopUntilSeen());
    EXPECT_EQ(seen_.front().keyCode, 0);
}

TEST_F(X11EventNotifierTest, DeliversEventsARoundTripLeftInXlibsQueue) {
    typeA();
    // The reply to this round trip comes after the key's events, so Xlib
    // reads them all off the socket into its queue: the socket has nothing
    // left to announce.
    XSync(connections_.events.display(), False);
    ASSERT_GT(XEventsQueued(connections_.events.display(), QueuedAlready), 0);
    ASSERT_TRUE(loopUntilSeen());
    EXPECT_EQ(seen_.front().keyCode, 0);
}

} // namespace
} // namespace kavo
