#pragma once

#include "platform/MainQueue.h"

#include <memory>

class QObject;
class QThreadPool;

namespace kavo {

// MainQueue on the Qt event loop of the thread that creates it (the main
// thread). post() may be called from any thread; after() and every() from
// the main thread only, as the Timer handles they return are touched there
// only. Background work runs on a pool of the queue's own.
//
// The queue must outlive the work handed to background(), which posts its
// results back through it: the destructor drops work that has not started
// and waits for work that has.
class QtMainQueue final : public MainQueue {
public:
    QtMainQueue();
    ~QtMainQueue() override;
    QtMainQueue(const QtMainQueue&) = delete;
    QtMainQueue& operator=(const QtMainQueue&) = delete;

    double uptime() const override;
    void post(std::function<void()> task) override;
    Timer after(double seconds, std::function<void()> task) override;
    Timer every(double seconds, std::function<void()> task) override;
    void background(std::function<void()> work) override;

private:
    Timer schedule(double seconds, bool repeating, std::function<void()> task);

    // Receives posted tasks and parents the timers: events still queued for
    // it when the queue goes are dropped with it.
    std::unique_ptr<QObject> context_;
    std::unique_ptr<QThreadPool> pool_;
};

} // namespace kavo
