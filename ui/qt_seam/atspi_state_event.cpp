/*
 * Builds an AT-SPI StateChanged signal by hand and sends it on the bridge's bus connection; the
 * reference to the sending application is a D-Bus struct type, registered once before any message
 * carries it.
 */
#include "ui/qt_seam/atspi_state_event.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>

#include "ui/qt_seam/qt_version.h"

namespace calc87 {

namespace {

// The names Qt's bridge uses on the accessibility bus: its own connection, its object paths,
// and the AT-SPI event with its arguments (kind, new value, 0, data, the sending application).
const QString kBridgeConnection = QStringLiteral("a11y");
const QString kObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString kApplicationPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kObjectEvents = QStringLiteral("org.a11y.atspi.Event.Object");

// Marshalled as a D-Bus (so) structure: bus name, then object path.
struct ObjectReference {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectReference& reference) {
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectReference& reference) {
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

}  // namespace

}  // namespace calc87

Q_DECLARE_METATYPE(calc87::ObjectReference)

namespace calc87 {

void SendStateChanged(QObject& object, const QString& state, bool value) {
    // A function-local static runs the registration once, on the first call; Q_DECLARE_METATYPE
    // alone does not register the D-Bus marshalling.
    static const bool registered = [] {
        qDBusRegisterMetaType<ObjectReference>();
        return true;
    }();
    (void)registered;
    if (!QAccessible::isActive()) return;
    QDBusConnection bus(kBridgeConnection);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&object);
    // No connection of that name, or no accessible interface for the object, ends the call without
    // sending anything.
    if (!bus.isConnected() || accessible == nullptr) return;
    QDBusMessage event = QDBusMessage::createSignal(
        kObjectPathPrefix + QString::number(QAccessible::uniqueId(accessible)), kObjectEvents,
        QStringLiteral("StateChanged"));
    // The value goes as 0 or 1, the second detail as 0, and the data as an integer 0 wrapped in a
    // variant.
    event << state << int(value) << 0 << QVariant::fromValue(QDBusVariant(0))
          << QVariant::fromValue(
                 ObjectReference{bus.baseService(), QDBusObjectPath(kApplicationPath)});
    bus.send(event);
}

}  // namespace calc87
