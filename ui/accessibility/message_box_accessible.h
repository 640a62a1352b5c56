#pragma once

#include <QAccessibleWidget>

class QMessageBox;

namespace calc87 {

// A message box as Qt presents it, but for its role: Qt makes every box an alert, and a screen
// reader announces an alert as an alarm. A box with an icon is one (a fault shows the error
// icon); one without is information, a dialog. The role follows the icon the box has when it is
// asked, as the interface may be made before the icon is set.
class MessageBoxAccessible final : public QAccessibleWidget {
public:
    explicit MessageBoxAccessible(QMessageBox* box);

    // For the factory that hands out the window's interfaces.
    static QAccessibleInterface* For(const QString& class_name, QObject* object);

    QAccessible::Role role() const override;
};

}  // namespace calc87
