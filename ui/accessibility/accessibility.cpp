/*
 * Installs one Qt accessibility factory that offers each object to the program's own accessible
 * classes in turn, and calls ReportDefaultKeyChanges and HearFieldSelectionOnlyWithFocus, all once
 * per process however often InstallAccessibility is called.
 */
#include "ui/accessibility/accessibility.h"

#include <QAccessible>

#include "ui/accessibility/default_key_state.h"
#include "ui/accessibility/display_announcer.h"
#include "ui/accessibility/entry_field_accessible.h"
#include "ui/accessibility/field_selection_events.h"
#include "ui/accessibility/menu_bar_accessible.h"
#include "ui/accessibility/message_box_accessible.h"

namespace calc87 {

namespace {

// Asked for each class of an object, most derived first; nullptr leaves it to Qt.
QAccessibleInterface* AccessibleFor(const QString& class_name, QObject* object) {
    // The first factory that returns an interface wins, so this order decides which class claims
    // an object.
    for (const auto factory : {&DisplayAnnouncer::AccessibleFor, &EntryFieldAccessible::For,
                               &MenuBarAccessible::For, &MessageBoxAccessible::For}) {
        if (QAccessibleInterface* accessible = factory(class_name, object)) return accessible;
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    // A function-local static runs its initializer once, even on concurrent first calls, so the
    // factory is never installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleFor);
        ReportDefaultKeyChanges();
        HearFieldSelectionOnlyWithFocus();
        return true;
    }();
    (void)installed;
}

}  // namespace calc87
