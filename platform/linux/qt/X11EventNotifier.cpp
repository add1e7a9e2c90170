#include "platform/linux/qt/X11EventNotifier.h"

#include "platform/linux/x11/X11Connection.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cmath>

namespace kavo {

X11EventNotifier::X11EventNotifier(X11Connection& connection)
    : context_(std::make_unique<QObject>()) {
    if (!connection.isOpen()) return;
    auto* notifier = new QSocketNotifier(connection.fd(), QSocketNotifier::Read, context_.get());
    // While a handler wants batches the socket is not watched and this
    // timer reads it instead; it runs exactly while reads are deferred.
    auto* deferred = new QTimer(context_.get());
    deferred->setSingleShot(true);
    deferred->setTimerType(Qt::PreciseTimer);
    auto drain = [&connection, notifier, deferred] {
        connection.dispatchPending();
        // Nothing more will ever arrive on a lost connection; a closed
        // socket would otherwise read as ready forever.
        if (!connection.isOpen()) {
            notifier->setEnabled(false);
            deferred->stop();
            return;
        }
        const auto delay = connection.takeReadDelay();
        if (!delay || deferred->isActive()) return;
        notifier->setEnabled(false);
        deferred->start(std::chrono::milliseconds(std::lround(*delay * 1000.0)));
    };
    QObject::connect(notifier, &QSocketNotifier::activated, context_.get(), drain);
    QObject::connect(deferred, &QTimer::timeout, context_.get(),
                     [&connection, notifier, deferred, drain] {
                         drain();
                         // The read found nothing more to defer for: back to waking at the
                         // next byte.
                         if (connection.isOpen() && !deferred->isActive())
                             notifier->setEnabled(true);
                     });
    // While reads are deferred the loop may wake for other work many times;
    // reading then would undo the batching, and what waits in Xlib's queue
    // is read when the timer fires.
    auto drainUnlessDeferred = [drain, deferred] {
        if (!deferred->isActive()) drain();
    };
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, context_.get(),
                         drainUnlessDeferred);
}

X11EventNotifier::~X11EventNotifier() = default;

} // namespace kavo
