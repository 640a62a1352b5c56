#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <QVariant>
#include <functional>
#include <memory>

#include "ui/window/line_metrics.h"
#include "ui/window/long_text.h"

class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QPainter;
class QStyleOptionFrame;

namespace calc87 {

// Edits, shows and hit-tests a text of any length inside a QLineEdit that holds none of it:
// the text is kept once (LongText), measured in blocks (LineMetrics), and only the slice in
// view is laid out, with QTextLayout, as QLineEdit lays out its whole line. Keys, the mouse,
// drag and drop, input methods and the caret's blink behave as QLineEdit's do; screen readers
// hear of each change with the changed part, cut to kHeardChange characters.
class LongTextEditor {
public:
    static constexpr qsizetype kHeardChange = 1000;
    // An input method sees this many characters either side of the caret.
    static constexpr qsizetype kSurrounding = 500;

    // `panel` gives the frame's style option, as QLineEdit's paint uses it.
    LongTextEditor(QLineEdit& field, std::function<QStyleOptionFrame()> panel);

    const LongText& Model() const { return text_; }
    // Bumped by each change of the text, and of the caret or selection.
    quint64 TextRevision() const { return text_revision_; }
    quint64 CaretRevision() const { return caret_revision_; }

    // Without history, the caret and selection as given; whether the text changed.
    bool SetText(QString text, qsizetype caret, qsizetype anchor);
    void Select(qsizetype anchor, qsizetype caret);
    void Replace(qsizetype from, qsizetype to, QString with,
                 LongText::Kind kind = LongText::Kind::kOther);
    void Insert(QString with, LongText::Kind kind = LongText::Kind::kOther);
    void Undo();
    void Redo();
    void Cut();
    void Copy(QClipboard::Mode mode = QClipboard::Clipboard) const;
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void DeleteSelection();
    void SelectAll();

    // Caret position under a point of the field, and a character's box in the field.
    qsizetype PositionAt(QPoint point);
    QRect CharacterRect(qsizetype position);
    QRect CaretRect();
    void FontChanged();

    void Paint(QPainter& painter);
    // Whether the key is one the field takes; ShortcutOverride asks the same.
    bool Key(QKeyEvent* event);
    bool TakesKey(QKeyEvent* event) const;
    void MousePress(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);
    void MouseDoubleClick(QMouseEvent* event);
    void DragEnter(QDragEnterEvent* event);
    void DragMove(QDragMoveEvent* event);
    void DragLeave();
    void Drop(QDropEvent* event);
    void InputMethod(QInputMethodEvent* event);
    QVariant InputMethodQuery(Qt::InputMethodQuery query) const;
    void FocusIn(Qt::FocusReason reason);
    void FocusOut(Qt::FocusReason reason);
    // Whether the timer was the caret's blink.
    bool Timer(int id);

private:
    struct Slice {
        qsizetype start = 0;
        qsizetype end = 0;
        // Where the slice starts on the whole line.
        qreal x = 0;
        quint64 revision = 0;
        QString preedit;
        std::unique_ptr<QTextLayout> layout;
    };

    void Changed(const LongText::Change& change);
    void CaretMoved(qsizetype caret_before, qsizetype anchor_before);
    void MoveCaret(qsizetype to, bool extend);
    void HearChange(const LongText::Change& change) const;
    void OfferSelection() const;

    QRect LineRect() const;
    void FitScroll(int line_width);
    const Slice& SliceInView();
    qreal XOf(qsizetype position);
    bool CaretShown() const;
    void StartDrag();

    QLineEdit& field_;
    std::function<QStyleOptionFrame()> panel_;
    QFont font_;
    LongText text_;
    LineMetrics metrics_;
    Slice slice_;
    int scroll_ = 0;
    quint64 text_revision_ = 1;
    quint64 caret_revision_ = 1;
    QString preedit_;
    int preedit_cursor_ = 0;
    QBasicTimer blink_;
    bool blink_on_ = true;
    // A left press that selects, or that may start dragging the selection away.
    bool selecting_ = false;
    bool may_drag_ = false;
    QPoint press_at_;
    // Where a drag over the field would drop, or -1.
    qsizetype drop_at_ = -1;
    bool dragging_ = false;
    bool dropped_here_ = false;
};

}  // namespace calc87
