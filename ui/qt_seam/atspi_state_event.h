#pragma once

class QObject;
class QString;

namespace calc87 {

// Sends AT-SPI's StateChanged event for one state of an object, as Qt's bridge sends the
// states it does report: on the bridge's own connection to the accessibility bus, under the
// object path it gives that object. Both are the bridge's private names (Qt 6.4's
// qspiaccessiblebridge and atspiadaptor). Does nothing while no accessibility client listens.
// Still needed? Qt 6.4's bridge reports no change of a push button's "default" state, and Orca
// 43 then took every key that had had the focus for the default one. Leave
// ReportDefaultKeyChanges() out and run `ctest -R ui.orca`, which checks that only the focused
// key is said to be the default one.
void SendStateChanged(QObject& object, const QString& state, bool value);

}  // namespace calc87
