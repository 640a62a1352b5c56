#pragma once

namespace calc87 {

// Keeps the entry field's changes of selection from a screen reader but while the field has the
// focus. QLineEdit selects the whole text when tabbed into, and drops the selection when it
// loses the focus, both within the focus change: Orca heard of the selection before the focus
// and read the text twice on the way in ("123 выделен", then "дисплей текст 123 выделен"), and
// said "текст не выделен" on the way out, or, told of it later, on the next key that set the
// text. The selection it must know is read with the focus. Every other event goes on to Qt's
// bridge as before. Once is enough; later calls do nothing.
void HearFieldSelectionOnlyWithFocus();

}  // namespace calc87
