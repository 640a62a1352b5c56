/*
 * Gives menu bars and their entries accessible interfaces. The bar keeps Qt's widget behaviour but
 * lists its actions as children. Each action that sits in a bar gets a MenuBarEntryAccessible,
 * whose parent is that bar and whose only child is its menu. An entry reads its name, geometry,
 * focus and enabled state from its QAction and the bar each time it is asked, and its one action
 * either opens the menu from the bar or triggers the command.
 */
#include "ui/accessibility/menu_bar_accessible.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include "ui/access_key_text.h"

namespace calc87 {

namespace {

QMenuBar* BarOf(const QAction* entry) {
    // The first menu bar among the action's associated objects wins; an action found only in menus
    // or toolbars gives null.
    for (QObject* owner : entry->associatedObjects())
        if (auto* bar = qobject_cast<QMenuBar*>(owner)) return bar;
    return nullptr;
}

}  // namespace

MenuBarAccessible::MenuBarAccessible(QMenuBar* bar)
    : QAccessibleWidget(bar, QAccessible::MenuBar) {}

QAccessibleInterface* MenuBarAccessible::For(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String(QMenuBar::staticMetaObject.className()))
        return new MenuBarAccessible(static_cast<QMenuBar*>(object));
    // An action in no bar gets null here, so another factory can answer for it.
    if (class_name != QLatin1String(QAction::staticMetaObject.className())) return nullptr;
    auto* entry = static_cast<QAction*>(object);
    QMenuBar* bar = BarOf(entry);
    return bar != nullptr ? new MenuBarEntryAccessible(bar, entry) : nullptr;
}

QMenuBar* MenuBarAccessible::Bar() const { return static_cast<QMenuBar*>(object()); }

QAccessibleInterface* MenuBarAccessible::child(int index) const {
    // value() gives a null action for an index out of range.
    return QAccessible::queryAccessibleInterface(Bar()->actions().value(index));
}

int MenuBarAccessible::childCount() const { return int(Bar()->actions().size()); }

int MenuBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // indexOf gives -1 for an object that is not one of the bar's actions.
    return child != nullptr ? int(Bar()->actions().indexOf(child->object())) : -1;
}

MenuBarEntryAccessible::MenuBarEntryAccessible(QMenuBar* bar, QAction* entry)
    : QAccessibleObject(entry), bar_(bar) {}

QAction* MenuBarEntryAccessible::Entry() const { return static_cast<QAction*>(object()); }

// The entry is no widget, so it reports the window of the bar it sits in.
QWindow* MenuBarEntryAccessible::window() const { return bar_->window()->windowHandle(); }

QAccessibleInterface* MenuBarEntryAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(bar_);
}

QAccessibleInterface* MenuBarEntryAccessible::child(int index) const {
    QMenu* menu = Entry()->menu();
    return index == 0 && menu != nullptr ? QAccessible::queryAccessibleInterface(menu) : nullptr;
}

int MenuBarEntryAccessible::childCount() const { return Entry()->menu() != nullptr ? 1 : 0; }

int MenuBarEntryAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The null check keeps a child without an object from matching an entry that has no menu,
    // whose menu() is null as well.
    return child != nullptr && child->object() != nullptr && child->object() == Entry()->menu()
               ? 0
               : -1;
}

QAccessibleInterface* MenuBarEntryAccessible::childAt(int x, int y) const {
    QAccessibleInterface* menu = child(0);
    // Only the menu's own rect counts, so a point on the entry itself finds no child.
    return menu != nullptr && menu->rect().contains(x, y) ? menu : nullptr;
}

QString MenuBarEntryAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? WithoutAccessKeyMarkers(Entry()->text()) : QString();
}

QRect MenuBarEntryAccessible::rect() const {
    // actionGeometry is in the bar's coordinates and is moved by the bar's screen origin.
    const QRect local = bar_->actionGeometry(Entry());
    return local.translated(bar_->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role MenuBarEntryAccessible::role() const {
    // The separator test comes first, so a separator is never reported as a menu.
    if (Entry()->isSeparator()) return QAccessible::Separator;
    return Entry()->menu() != nullptr ? QAccessible::PopupMenu : QAccessible::MenuItem;
}

QAccessible::State MenuBarEntryAccessible::state() const {
    // The state is built from scratch; every entry is focusable, and it is focused while the bar
    // holds it as the active action.
    QAccessible::State state;
    const QAction* entry = Entry();
    if (!bar_->isVisible() || !entry->isVisible()) state.invisible = true;
    if (!entry->isEnabled()) state.disabled = true;
    state.focusable = true;
    if (bar_->activeAction() == entry) state.focused = true;
    if (entry->menu() != nullptr) state.hasPopup = true;
    return state;
}

void* MenuBarEntryAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList MenuBarEntryAccessible::actionNames() const {
    // Disabled entries and separators have no action; any other entry has exactly one.
    if (!Entry()->isEnabled() || Entry()->isSeparator()) return QStringList();
    return {Entry()->menu() != nullptr ? showMenuAction() : pressAction()};
}

// As Qt's own entry does: a menu opens from the bar, a command runs.
void MenuBarEntryAccessible::doAction(const QString& actionName) {
    // A name the entry does not offer, or any name for a disabled entry, does nothing.
    if (!actionNames().contains(actionName)) return;
    if (Entry()->menu() != nullptr)
        bar_->setActiveAction(Entry());
    else
        Entry()->trigger();
}

QStringList MenuBarEntryAccessible::keyBindingsForAction(const QString&) const {
    return QStringList();
}

}  // namespace calc87
