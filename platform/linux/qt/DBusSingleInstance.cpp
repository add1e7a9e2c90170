/*
 * Keeps one running process per session through the session bus. The constructor registers a
 * virtual object at a path derived from the app id, then claims the bus name without queueing or
 * replacement. Success makes this process first; any other outcome unregisters the object again.
 * The first process answers the application interface's calls through Object and runs onActivate.
 * A later launch uses activateFirst to send Activate to the owner and wait for its reply. The
 * destructor undoes the registration only when this process is first.
 */
#include "platform/linux/qt/DBusSingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QVariantMap>
#include <algorithm>

namespace kavo {

namespace {

// Used both to filter incoming calls and to address the outgoing Activate, so the two sides agree.
constexpr const char* applicationInterface = "org.freedesktop.Application";
// Limit on the blocking Activate call in activateFirst: 2000 ms.
constexpr int activateTimeoutMs = 2000;

} // namespace

// The application object on the bus. Only Activate does something: the
// program opens no files and has no actions, so Open and ActivateAction
// show it as Activate does.
class DBusSingleInstance::Object final : public QDBusVirtualObject {
public:
    explicit Object(std::function<void()> onActivate)
        : onActivate_(std::move(onActivate)) {}

    // Describes the three methods with their argument signatures for callers that introspect the
    // object.
    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.Application\">"
            "<method name=\"Activate\"><arg type=\"a{sv}\" name=\"platform_data\" "
            "direction=\"in\"/></method>"
            "<method name=\"Open\"><arg type=\"as\" name=\"uris\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/></method>"
            "<method name=\"ActivateAction\"><arg type=\"s\" name=\"action_name\" "
            "direction=\"in\"/><arg type=\"av\" name=\"parameter\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/></method>"
            "</interface>");
    }

    // Other interfaces and members return false, leaving them unhandled here. The arguments of the
    // three accepted calls are never read.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String(applicationInterface)) return false;
        const QString member = message.member();
        if (member != QLatin1String("Activate") && member != QLatin1String("Open") &&
            member != QLatin1String("ActivateAction"))
            return false;
        // The empty reply is sent before onActivate runs, so the caller's blocking call returns
        // without waiting for whatever activation does.
        connection.send(message.createReply());
        if (onActivate_) onActivate_();
        return true;
    }

private:
    std::function<void()> onActivate_;
};

DBusSingleInstance::DBusSingleInstance(const std::string& appId, std::function<void()> onActivate)
    : busName_(appId)
    , objectPath_("/" + appId) {
    // For example "dk.quorrel.kavovoice" becomes "/dk/quorrel/kavovoice".
    std::replace(objectPath_.begin(), objectPath_.end(), '.', '/');
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a connected bus, role_ stays noBus and object_ stays empty, so the destructor does
    // nothing.
    if (!bus.isConnected() || !bus.interface()) return;
    // The object is in place before the name is taken, so a launch that
    // sees the name can always reach it.
    object_ = std::make_unique<Object>(std::move(onActivate));
    const QString path = QString::fromStdString(objectPath_);
    bus.registerVirtualObject(path, object_.get());
    // DontQueueService makes a taken name fail at once instead of waiting in line.
    // DontAllowReplacement keeps a later launch from taking the name away.
    const auto reply = bus.interface()->registerService(
        QString::fromStdString(busName_), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        role_ = Role::first;
        return;
    }
    bus.unregisterObject(path);
    object_.reset();
    // A valid reply other than ServiceRegistered means the name belongs to someone else. An
    // invalid reply means the call itself failed, which is treated as having no bus.
    role_ = reply.isValid() ? Role::second : Role::noBus;
}

DBusSingleInstance::~DBusSingleInstance() {
    // Only the first process registered anything, so only it unregisters.
    if (role_ != Role::first) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromStdString(objectPath_));
    if (bus.interface()) bus.interface()->unregisterService(QString::fromStdString(busName_));
}

bool DBusSingleInstance::activateFirst(std::string& error) const {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromStdString(busName_), QString::fromStdString(objectPath_),
        QLatin1String(applicationInterface), QStringLiteral("Activate"));
    // Activate takes one a{sv} argument, so an empty map is sent as the platform data.
    call << QVariantMap{};
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, activateTimeoutMs);
    // Anything other than a normal reply, such as an error or a timeout after two seconds, counts
    // as failure.
    if (reply.type() == QDBusMessage::ReplyMessage) return true;
    error = reply.errorMessage().toStdString();
    // Falls back to the error's name when it carries no message text.
    if (error.empty()) error = reply.errorName().toStdString();
    return false;
}

} // namespace kavo
