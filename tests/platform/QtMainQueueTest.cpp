// The Qt adapter of MainQueue on a real Qt event loop (no display needed).
#include "platform/linux/qt/QtMainQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavo {
namespace {

// The fixture shares one QCoreApplication across the suite, creating it only when none exists, and
// gives each test a fresh QtMainQueue.
class QtMainQueueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "qt_main_queue_tests";
        static char* argv[] = {name, nullptr};
        // Qt keeps references to argc and argv, so they are static and outlive the application
        // object, which the fixture never deletes.
        if (!QCoreApplication::instance()) app_ = new QCoreApplication(argc, argv);
    }

    // Runs the event loop until `done` holds; false when it did not within
    // a generous bound (a broken queue, not a slow machine).
    static bool runUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Each pass processes events for at most 10 ms, so done is checked often and timers
            // get their turn.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    static inline QCoreApplication* app_ = nullptr;
    std::unique_ptr<QtMainQueue> queue = std::make_unique<QtMainQueue>();
};

TEST_F(QtMainQueueTest, PostedTasksRunOnTheMainThreadInOrderFromAnyThread) {
    std::vector<std::string> log;
    std::mutex mutex;
    std::atomic<bool> offMain{false};
    queue->post([&] { log.push_back("first"); });
    // Posts made from another thread must still run on the main thread, after first and before
    // last, in posting order.
    std::thread other([&] {
        for (int i = 0; i < 3; ++i)
            queue->post([&, i] {
                offMain = offMain || QThread::currentThread() != app_->thread();
                log.push_back("thread " + std::to_string(i));
            });
    });
    other.join();
    queue->post([&] { log.push_back("last"); });
    // Posting only queues, so every task waits for the event loop, even one posted from the main
    // thread.
    EXPECT_TRUE(log.empty()) << "nothing runs before the loop does";
    ASSERT_TRUE(runUntil([&] { return log.size() == 5; }));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "thread 0", "thread 1", "thread 2", "last"}));
    EXPECT_FALSE(offMain);
}

TEST_F(QtMainQueueTest, OneShotTimersFireOnceAfterTheirDelayUnlessCancelled) {
    std::vector<std::string> log;
    const double start = queue->uptime();
    double firedAt = 0;
    Timer later = queue->after(0.05, [&] {
        firedAt = queue->uptime();
        log.push_back("later");
    });
    Timer cancelled = queue->after(0.01, [&] { log.push_back("cancelled"); });
    // A zero delay still waits for the loop, yet it runs before the 0.05-second timer.
    queue->after(0, [&] { log.push_back("now"); });
    cancelled.cancel();
    EXPECT_TRUE(later.isActive());
    EXPECT_FALSE(cancelled.isActive());
    ASSERT_TRUE(runUntil([&] { return !later.isActive(); }));
    // Let anything wrongly still scheduled have its chance.
    queue->after(0.05, [&] { log.push_back("end"); });
    // end is due 0.05 seconds after later fired, which gives a wrongly kept or repeated timer time
    // to show up in the log before the compare.
    ASSERT_TRUE(runUntil([&] { return log.size() >= 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"now", "later", "end"}));
    EXPECT_GE(firedAt - start, 0.05) << "a timer never fires before it is due";
}

TEST_F(QtMainQueueTest, RepeatingTimersRunUntilCancelledEvenFromTheirOwnTask) {
    int ticks = 0;
    Timer timer;
    timer = queue->every(0.01, [&] {
        if (++ticks == 3) timer.cancel();
    });
    // runUntil returns once the third tick has cancelled the timer from inside its own task.
    ASSERT_TRUE(runUntil([&] { return !timer.isActive(); }));
    // A few more intervals pass without another tick.
    bool waited = false;
    queue->after(0.05, [&] { waited = true; });
    ASSERT_TRUE(runUntil([&] { return waited; }));
    // Several 0.01-second intervals passed during the wait without adding a tick.
    EXPECT_EQ(ticks, 3);
}

TEST_F(QtMainQueueTest, BackgroundWorkRunsOffTheMainThreadAndPostsBack) {
    std::atomic<bool> workOnMain{true};
    bool resultOnMain = false;
    int result = 0;
    queue->background([&] {
        // workOnMain is atomic because the background thread writes it and the main thread reads
        // it afterwards.
        workOnMain = QThread::currentThread() == app_->thread();
        queue->post([&] {
            resultOnMain = QThread::currentThread() == app_->thread();
            result = 42;
        });
    });
    ASSERT_TRUE(runUntil([&] { return result == 42; }));
    EXPECT_FALSE(workOnMain);
    EXPECT_TRUE(resultOnMain);
}

TEST_F(QtMainQueueTest, GoingAwayWaitsForRunningWorkAndDropsWhatIsStillQueued) {
    std::atomic<bool> finished{false};
    bool posted = false;
    std::atomic<bool> started{false};
    QtMainQueue* going = queue.get();
    // going is a raw copy of the pointer because queue itself is reset while this work is still
    // running.
    going->background([&, going] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
        going->post([&] { posted = true; });
    });
    // Wait until the work has started, so the reset meets running work rather than queued work.
    while (!started)
        std::this_thread::yield();
    // The destructor must block until the 50 ms sleep and the post after it are done.
    queue.reset();
    EXPECT_TRUE(finished) << "the destructor returned while work was running";
    // The result posted to the queue that is gone is never delivered.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // posted stays false because the task went to the destroyed queue, which drops it even though
    // the loop ran afterwards.
    EXPECT_FALSE(posted);
}

} // namespace
} // namespace kavo
