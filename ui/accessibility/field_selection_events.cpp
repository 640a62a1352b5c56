/*
 * Installs one update handler in front of Qt's accessibility bridge that drops selection changes
 * from an entry field whose SelectionHeard() is false and passes every other event on.
 */
#include "ui/accessibility/field_selection_events.h"

#include <QAccessible>

#include "ui/qt_seam/accessibility_bridge.h"
#include "ui/window/entry_field.h"

namespace calc87 {

namespace {

void PassUnlessUnheard(QAccessibleEvent* event) {
    if (event->type() == QAccessible::TextSelectionChanged) {
        const auto* field = qobject_cast<const EntryField*>(event->object());
        if (field != nullptr && !field->SelectionHeard()) return;
    }
    PassToAccessibilityBridge(event);
}

}  // namespace

void HearFieldSelectionOnlyWithFocus() {
    // The static's initializer runs only on the first call.
    static const bool installed = [] {
        QAccessible::installUpdateHandler(&PassUnlessUnheard);
        return true;
    }();
    (void)installed;
}

}  // namespace calc87
