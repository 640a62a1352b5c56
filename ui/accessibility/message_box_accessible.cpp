/*
 * Gives QMessageBox an accessible interface that keeps Qt's widget behaviour and changes only the
 * role, which is read from the box's icon each time it is asked.
 */
#include "ui/accessibility/message_box_accessible.h"

#include <QMessageBox>

namespace calc87 {

MessageBoxAccessible::MessageBoxAccessible(QMessageBox* box)
    : QAccessibleWidget(box, QAccessible::AlertMessage) {}

QAccessibleInterface* MessageBoxAccessible::For(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String(QMessageBox::staticMetaObject.className())) return nullptr;
    return new MessageBoxAccessible(static_cast<QMessageBox*>(object));
}

QAccessible::Role MessageBoxAccessible::role() const {
    // NoIcon gives Dialog; any icon, Critical for one, gives AlertMessage.
    return static_cast<const QMessageBox*>(object())->icon() == QMessageBox::NoIcon
               ? QAccessible::Dialog
               : QAccessible::AlertMessage;
}

}  // namespace calc87
