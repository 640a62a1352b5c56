#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <memory>

#include "ui/qt_seam/line_edit_internals.h"

class QMenu;

namespace calc87 {

class LongTextEditor;

// The entry field: one control, whatever its text. Below kLongText characters it is QLineEdit
// itself. From kLongText on, QLineEdit holds no text and a LongTextEditor keeps, edits and
// paints it, laying out only what is in view (docs/long-text.md), since QLineEdit lays out the
// whole text at every change and keeps an undo record per character. The field's own calls
// below serve both: QLineEdit's text(), setText() and the like see only a short text.
class EntryField final : public QLineEdit {
    Q_OBJECT

public:
    static constexpr qsizetype kLongText = 10000;

    explicit EntryField(QWidget* parent = nullptr);
    ~EntryField() override;

    bool HoldsLongText() const { return long_ != nullptr; }
    QString Text() const;
    qsizetype TextSize() const;
    QString TextRange(qsizetype from, qsizetype to) const;
    // The whole text, without undo history, the caret at its end.
    void SetWholeText(const QString& text);
    // Empties the field, without undo history.
    void ClearText();
    // Replaces [from, to) as one edit that can be undone.
    void ReplaceRange(qsizetype from, qsizetype to, const QString& with);

    qsizetype CursorPosition() const;
    void SetCursorPosition(qsizetype position);
    qsizetype SelectionStart() const;
    qsizetype SelectionEnd() const;
    QString SelectedText() const;
    // Selects from `anchor` to `caret`, where the caret then is.
    void Select(qsizetype anchor, qsizetype caret);
    // The caret position under a point of the field, and a character's box on the screen.
    qsizetype PositionAt(QPoint point);
    QRect CharacterRect(qsizetype position);

    // QLineEdit's context menu, acting on the field's text.
    QMenu* CreateContextMenu();
    // The clipboard's text, or the primary selection, as one edit.
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);

    // Whether a screen reader is to hear of a change of the selection now: only while the field
    // has the focus, and not while it takes it (see field_selection_events.h).
    bool SelectionHeard() const { return hasFocus() && !taking_focus_; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Gives back what the allocator keeps of a replaced long text, after the present event.
    void ReturnMemorySoon();
    bool WouldBeLong(qsizetype inserted) const;
    // Whether the text changed.
    bool HoldLong(const QString& text, qsizetype caret, qsizetype anchor);
    // The short text as it is, caret and selection included.
    void HoldLongNow();
    qsizetype Anchor() const;
    void HoldShort(const QString& text, qsizetype caret, qsizetype anchor);
    // Runs `action` on the long text, then tells what changed and lets a text that has become
    // short go back to QLineEdit.
    template <typename Action>
    void OnLong(Action&& action);
    void FitHolder();
    // An event to QLineEdit's handler, or to the editor's while the text is long.
    template <typename Event, typename Short>
    void Route(Event* event, Short&& short_text, void (LongTextEditor::*long_text)(Event*));

    std::unique_ptr<LongTextEditor> long_;
    // An editor let go while one of its own calls was still running.
    std::unique_ptr<LongTextEditor> retired_;
    int long_calls_ = 0;
    bool memory_to_return_ = false;  // a ReturnFreedMemory is on its way
    LineEditInternals internals_;
    bool taking_focus_ = false;
};

}  // namespace calc87
