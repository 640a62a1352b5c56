#include "ui/default_key_state.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QPushButton>

namespace calc87 {

namespace {

// The names Qt's bridge uses on the accessibility bus: its own connection, its object paths,
// and the AT-SPI event with its arguments (kind, new value, 0, data, the sending application).
const QString kBridgeConnection = QStringLiteral("a11y");
const QString kObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString kApplicationPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kObjectEvents = QStringLiteral("org.a11y.atspi.Event.Object");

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

void ReportDefaultState(QWidget* widget) {
    auto* key = qobject_cast<QPushButton*>(widget);
    if (key == nullptr || !QAccessible::isActive()) return;
    QDBusConnection bus(kBridgeConnection);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(key);
    if (!bus.isConnected() || accessible == nullptr) return;
    QDBusMessage event = QDBusMessage::createSignal(
        kObjectPathPrefix + QString::number(QAccessible::uniqueId(accessible)), kObjectEvents,
        QStringLiteral("StateChanged"));
    event << QStringLiteral("is-default") << int(key->isDefault()) << 0
          << QVariant::fromValue(QDBusVariant(0))
          << QVariant::fromValue(
                 ObjectReference{bus.baseService(), QDBusObjectPath(kApplicationPath)});
    bus.send(event);
}

}  // namespace

}  // namespace calc87

Q_DECLARE_METATYPE(calc87::ObjectReference)

namespace calc87 {

void ReportDefaultKeyChanges() {
    static const bool connected = [] {
        qDBusRegisterMetaType<ObjectReference>();
        // After the focus events, so each key's default state is already the new one.
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
            ReportDefaultState(old);
            ReportDefaultState(now);
        });
        return true;
    }();
    (void)connected;
}

}  // namespace calc87
