#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QAccessibleWidget>

class QAction;
class QMenuBar;

namespace calc87 {

// A menu bar and its entries as a screen reader needs them to announce a menu. Qt 6.4 reports
// an entry such as "Файл" as a menu item that cannot take the focus, and Orca 43 then says its
// name alone. Here an entry that opens a menu has the role of a menu (the popup menu role: Qt
// maps none of its roles to AT-SPI's plain menu), it can take the focus and has it while the
// bar has it active, and its child is its menu, as in Qt's own tree. The bar is Qt's but for
// its children, which it must find again among its entries.
class MenuBarAccessible final : public QAccessibleWidget {
public:
    explicit MenuBarAccessible(QMenuBar* bar);

    // For the factory that hands out the window's interfaces: menu bars and their entries.
    static QAccessibleInterface* For(const QString& class_name, QObject* object);

    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QMenuBar* Bar() const;
};

class MenuBarEntryAccessible final : public QAccessibleObject, public QAccessibleActionInterface {
public:
    MenuBarEntryAccessible(QMenuBar* bar, QAction* entry);

    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAction* Entry() const;

    QMenuBar* bar_;
};

}  // namespace calc87
