#include "platform/linux/qt/X11EventNotifier.h"

#include "platform/linux/x11/X11Connection.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>

namespace kavo {

X11EventNotifier::X11EventNotifier(X11Connection& connection)
    : context_(std::make_unique<QObject>()) {
    if (!connection.isOpen()) return;
    auto* notifier = new QSocketNotifier(connection.fd(), QSocketNotifier::Read, context_.get());
    auto drain = [&connection, notifier] {
        connection.dispatchPending();
        // Nothing more will ever arrive on a lost connection; a closed
        // socket would otherwise read as ready forever.
        if (!connection.isOpen()) notifier->setEnabled(false);
    };
    QObject::connect(notifier, &QSocketNotifier::activated, context_.get(), drain);
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, context_.get(),
                         drain);
}

X11EventNotifier::~X11EventNotifier() = default;

} // namespace kavo
