#pragma once

#include <QPalette>
#include <QPoint>
#include <QRect>
#include <Qt>

class QLineEdit;
class QLineEditPrivate;
class QPainter;
class QTextLayout;

namespace calc87 {

// QLineEdit's private state: its text control and its scroll offsets. The entry field reads it
// to paint a long text as far as it is in view, since Qt 6.4's QLineEdit::paintEvent measures
// the whole text on every frame, the caret's blink included, and to state the text's direction,
// which Qt would otherwise look for through the whole text at every caret position. The field's
// accessible interface reads where a character is on screen, as Qt's own interface does from
// the same control.
// Still needed? Let EntryField::PaintsItself() answer false and compare the 1 MB rows of
// calc87_entry_field_bench (docs/performance.md, "The entry field with huge texts"); the
// field's own painting must match QLineEdit's, which `ctest -R 'ui.field$'` checks pixel for
// pixel.
class LineEditInternals {
public:
    // The parts of a line QWidgetLineControl::draw() paints.
    enum DrawPart { kDrawText = 0x01, kDrawSelections = 0x02, kDrawCursor = 0x04 };

    explicit LineEditInternals(const QLineEdit& edit);

    Qt::LayoutDirection TextDirection() const;
    void SetTextDirection(Qt::LayoutDirection direction);

    // The x of the caret, and of any cursor position, on the laid-out line.
    qreal CaretX() const;
    qreal XOf(int position) const;
    qreal NaturalTextWidth() const;
    int Ascent() const;
    const QTextLayout& TextLayout() const;

    // QLineEdit's scroll offsets: where the text line starts in the widget, and how far the
    // text is scrolled to the left.
    int HorizontalScroll() const;
    void SetScroll(int horizontal, int vertical);
    // Whether the blinking caret is in its visible phase.
    bool CaretShown() const;

    // The palette the control draws selections with, which QLineEdit keeps up to date when it
    // paints.
    const QPalette& Palette() const;
    void SetPalette(const QPalette& palette);
    void SetCursorWidth(int width);
    void Draw(QPainter& painter, QPoint offset, QRect clip, int parts);

private:
    QLineEditPrivate* d_;
};

}  // namespace calc87
