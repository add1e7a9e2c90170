#include "platform/linux/qt/QtMainQueue.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace kavo {

namespace {

// QTimer counts whole milliseconds in an int; a due time is rounded up so a
// timer never fires before it is due, and far-off ones wait at most ~24 days
// at a time (they then fire early, which no caller schedules that far).
int milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    const double ms = std::ceil(seconds * 1000.0);
    return static_cast<int>(std::min(ms, static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

QtMainQueue::QtMainQueue()
    : context_(std::make_unique<QObject>())
    , pool_(std::make_unique<QThreadPool>()) {}

QtMainQueue::~QtMainQueue() {
    pool_->clear();
    pool_->waitForDone();
}

double QtMainQueue::uptime() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void QtMainQueue::post(std::function<void()> task) {
    // Queued events to one receiver are delivered in the order they were
    // posted, whichever thread posted them.
    QMetaObject::invokeMethod(context_.get(), std::move(task), Qt::QueuedConnection);
}

Timer QtMainQueue::after(double seconds, std::function<void()> task) {
    return schedule(seconds, false, std::move(task));
}

Timer QtMainQueue::every(double seconds, std::function<void()> task) {
    return schedule(seconds, true, std::move(task));
}

Timer QtMainQueue::schedule(double seconds, bool repeating, std::function<void()> task) {
    auto state = std::make_shared<TimerState>();
    auto* timer = new QTimer(context_.get());
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    // A repeating timer with no interval would spin the loop.
    timer->setInterval(repeating ? std::max(1, milliseconds(seconds)) : milliseconds(seconds));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, task = std::move(task)] {
        // Cancelling only marks the shared state; the timer goes at its next
        // turn, so a task may cancel its own timer.
        if (state->cancelled) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (timer->isSingleShot()) {
            state->finished = true;
            timer->deleteLater();
        }
        task();
    });
    timer->start();
    return Timer(state);
}

void QtMainQueue::background(std::function<void()> work) {
    pool_->start(std::move(work));
}

} // namespace kavo
