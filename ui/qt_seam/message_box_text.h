#pragma once

class QMessageBox;
class QString;
class QWidget;

namespace calc87 {

// Puts `replacement` where the box shows its text and hides the label it has there. Qt 6.4's
// QMessageBox shows its text in a QLabel that it lays out and sizes to the whole text, which
// for a text of megabytes takes seconds and gives a box taller than the screen; it has no
// public way to show the text otherwise. The label (`qt_msgbox_label`) and the box's grid are
// Qt's own: false where the box is not laid out that way, and `replacement` is then not placed.
// Still needed? Let AppMessageBox always take QMessageBox::setText() and run
// `CALC87_BOX_MB=1 calc87_message_box_bench` (docs/performance.md); `ctest -R ui.errors`
// checks the text area.
bool PutInPlaceOfText(QMessageBox& box, QWidget& replacement);

// Gives the label that shows the box's text `spoken` for its accessible name, which a screen
// reader then says in place of the text; nothing where the box has no such label. Qt 6.4 has
// no public way to reach it, and reads the label's own text otherwise.
// Still needed? Only while About speaks a credit other than the one it shows; `ctest -R
// ui.accessibility` checks what it says.
void NameShownText(QMessageBox& box, const QString& spoken);

}  // namespace calc87
