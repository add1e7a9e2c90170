// The Qt main loop driving the event connection: key events typed by the
// test's own "user" connection reach a watcher without anyone calling
// dispatchPending(), and pointer motion is read in batches while it lasts.
#include "platform/linux/qt/X11EventNotifier.h"

#include "core/PointerSampling.h"
#include "platform/linux/x11/KeyPostLedger.h"
#include "platform/linux/x11/X11Connections.h"
#include "platform/linux/x11/X11Keymap.h"
#include "platform/linux/x11/XRandrDisplays.h"
#include "platform/linux/x11/XiKeyEvents.h"
#include "platform/linux/x11/XiPointerEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdint>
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

// The user moves the pointer one point to the right every millisecond, as
// a 1 kHz mouse does, while the Qt loop runs the adapter.
TEST_F(X11EventNotifierTest, WhileThePointerMovesItIsReadInBatchesAndAtOnceAfterARest) {
    XRandrDisplays displays{connections_};
    XiPointerEvents pointer{connections_, keymap_, displays};
    std::vector<double> movedTo;
    constexpr int moves = 400;
    double destination = 100 + moves;
    auto awaited = [&] { return !movedTo.empty() && movedTo.back() == destination; };
    Subscription watch = pointer.watch([&](const PointerEvent& event) {
        if (event.kind != PointerEvent::Kind::moved) return;
        movedTo.push_back(event.location.x);
        if (loop_ && awaited()) loop_->quit();
    });
    XTestFakeMotionEvent(user_.get(), -1, 100, 300, 0);
    XSync(user_.get(), False);
    XSync(connections_.events.display(), False);
    const std::uint64_t queriesBefore = pointer.pointerQueries();
    movedTo.clear();

    int made = 0;
    QTimer hand;
    hand.setTimerType(Qt::PreciseTimer);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        XTestFakeMotionEvent(user_.get(), -1, 100 + ++made, 300, 0);
        XFlush(user_.get());
        if (made == moves) hand.stop();
    });
    QElapsedTimer clock;
    clock.start();
    hand.start(1);
    QEventLoop loop;
    loop_ = &loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    loop_ = nullptr;

    ASSERT_TRUE(awaited()) << "the last move never arrived; " << movedTo.size() << " samples, last "
                           << (movedTo.empty() ? -1.0 : movedTo.back()) << ", moves made " << made;
    const double seconds = static_cast<double>(clock.elapsed()) / 1000;
    const std::uint64_t queries = pointer.pointerQueries() - queriesBefore;
    // The first move is read at once, each later read waits a sample
    // interval after the one before, however often the loop wakes for the
    // hand's timer. One read per move would be 400.
    EXPECT_LE(static_cast<double>(queries), seconds / motionSampleInterval + 2)
        << queries << " reads in " << seconds << " s";
    EXPECT_LT(queries, moves / 2u);
    EXPECT_EQ(queries, movedTo.size()) << "one sample per read";

    // At rest, the socket is watched again: a single move after a pause is
    // delivered at the next byte, with no timer left to read it.
    QEventLoop pause;
    QTimer::singleShot(static_cast<int>(motionSampleInterval * 1000) * 3, &pause,
                       &QEventLoop::quit);
    pause.exec();
    movedTo.clear();
    destination = 300;
    XTestFakeMotionEvent(user_.get(), -1, 300, 400, 0);
    XFlush(user_.get());
    QEventLoop last;
    loop_ = &last;
    QTimer::singleShot(10000, &last, &QEventLoop::quit);
    last.exec();
    loop_ = nullptr;
    EXPECT_TRUE(awaited()) << "a move after the rest went unread";
}

} // namespace
} // namespace kavo
