#pragma once

#include <QLineEdit>

#include "ui/qt_seam/line_edit_internals.h"

class QPainter;

namespace calc87 {

// The entry field. It is a QLineEdit, so caret, selection, clipboard, undo, its context menu,
// input methods and the accessibility interfaces stay Qt's own. It only bounds what a huge text
// costs: from kLongText characters on, the text is laid out without OpenType shaping (kerning
// goes; scripts that need shaping keep it), a text without right-to-left characters gets its
// direction stated (Qt would look for it through the whole text at every caret position), and
// painting skips QLineEdit's measuring of the whole text and draws only the glyphs in view,
// selection included. Shorter texts are laid out and painted by QLineEdit unchanged.
class EntryField final : public QLineEdit {
    Q_OBJECT

public:
    static constexpr qsizetype kLongText = 10000;

    explicit EntryField(QWidget* parent = nullptr);

    // setText(), with the layout chosen for the new length first, so the text is laid out once.
    void SetWholeText(const QString& text);

    // Whether a screen reader is to hear of a change of the selection now: only while the field
    // has the focus, and not while it takes it (see field_selection_events.h).
    bool SelectionHeard() const { return hasFocus() && !taking_focus_; }

protected:
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FitLayout(const QString& text);
    void FitShaping(bool plain);
    void FitDirection(bool left_to_right);
    bool PaintsItself() const;
    void PaintLongText();
    QPoint ScrollLine(const QRect& contents);
    int HorizontalScroll(int line_width) const;
    void PaintGlyphsInView(QPainter& painter, QPoint origin, const QRect& clip);

    // Whether the text may hold right-to-left characters, where a stretch of the text is not
    // a stretch of the screen.
    bool may_be_bidi_ = false;
    bool direction_stated_ = false;
    LineEditInternals internals_;
    bool taking_focus_ = false;
};

}  // namespace calc87
