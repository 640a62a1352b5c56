/*
 * Finds the box's text label by Qt's object name, then either lays a replacement widget into the
 * label's grid cell or names the label for accessibility.
 */
#include "ui/qt_seam/message_box_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

#include "ui/qt_seam/qt_version.h"

namespace calc87 {

namespace {

QLabel* TextLabel(const QMessageBox& box) {
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

}  // namespace

bool PutInPlaceOfText(QMessageBox& box, QWidget& replacement) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return false;
    QLabel* label = TextLabel(box);
    // With no label found, the replacement takes one cell in row 0 of the grid's last column.
    int row = 0, column = grid->columnCount() - 1, rows = 1, columns = 1;
    if (label != nullptr) {
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        label->hide();
    }
    grid->addWidget(&replacement, row, column, rows, columns);
    return true;
}

void NameShownText(QMessageBox& box, const QString& spoken) {
    if (QLabel* label = TextLabel(box)) label->setAccessibleName(spoken);
}

}  // namespace calc87
