#pragma once

class QAccessibleEvent;

namespace calc87 {

// Hands an accessibility event to Qt's platform bridge (AT-SPI on Linux), as
// QAccessible::updateAccessibility() does when no update handler is installed: a handler that
// holds some events back passes the others on here. The bridge is reached only through Qt's
// private QGuiApplicationPrivate::platformIntegration(); Qt 6.4 has no public way to pass an
// event on from an update handler.
// Still needed? Only while HearFieldSelectionOnlyWithFocus() installs its handler; leave it out
// and run `ctest -L orca`, which checks that the field is read once on entry.
void PassToAccessibilityBridge(QAccessibleEvent* event);

}  // namespace calc87
