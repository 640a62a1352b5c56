#pragma once

class QMessageBox;
class QString;

namespace calc87 {

// Ctrl+C in the box puts it on the clipboard as the system's standard message box gives it:
// its caption, its whole text and its buttons, each followed by a line of dashes. `text` is the
// message itself, wherever the box shows it (its label, or a text area for a long one). With
// the focus in a text area that has a selection, Ctrl+C copies just that selection.
void CopyBoxOnCtrlC(QMessageBox& box, const QString& text);

}  // namespace calc87
