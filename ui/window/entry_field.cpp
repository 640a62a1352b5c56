/*
 * Makes a QLineEdit that hands its text to a LongTextEditor once the text reaches kLongText
 * characters and takes it back when it falls below. While long_ exists, QLineEdit holds an empty
 * text, and painting, input, queries and the public text methods go to the editor. Otherwise they
 * go to QLineEdit: pastes, drops, commits and replacements that would cross the bound move the
 * text into the editor first, and QLineEdit's other edits are checked after. OnLong wraps each
 * call into the editor and turns changes of its text and caret revisions into textChanged and
 * selectionChanged. At the outermost call it moves a text that has shrunk back to QLineEdit.
 */
#include "ui/window/entry_field.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionFrame>
#include <QTimer>

#include "ui/window/freed_memory.h"
#include "ui/window/long_text_editor.h"

namespace calc87 {

namespace {

// QLineEdit's menu entries: its own translations, and the shortcut after a tab.
QString MenuText(const char* source, QKeySequence::StandardKey key = QKeySequence::UnknownKey) {
    // Translated in QLineEdit's context so these strings match the text of QLineEdit's own menu
    // entries, which CreateContextMenu compares against.
    QString text = QCoreApplication::translate("QLineEdit", source);
    if (key != QKeySequence::UnknownKey &&
        !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        text += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    return text;
}

}  // namespace

// internals_ reads this edit's private line control, so it is bound to this object as it is built.
EntryField::EntryField(QWidget* parent) : QLineEdit(parent), internals_(*this) {}

EntryField::~EntryField() = default;

template <typename Action>
void EntryField::OnLong(Action&& action) {
    // The revisions are taken before the action and compared after it, so a signal goes out only
    // when the editor's text or caret actually changed.
    LongTextEditor* editor = long_.get();
    const quint64 text_revision = editor->TextRevision();
    const quint64 caret_revision = editor->CaretRevision();
    // long_calls_ counts the OnLong calls in progress, including ones reached from inside the
    // action.
    ++long_calls_;
    action(*editor);
    --long_calls_;
    // If the action replaced or dropped the editor (HoldShort parks it in retired_ while calls are
    // in progress), its revisions no longer describe the field and nothing is emitted here.
    if (long_.get() != editor) return;
    if (editor->TextRevision() != text_revision) Q_EMIT textChanged(editor->Model().Text());
    if (editor->CaretRevision() != caret_revision) Q_EMIT selectionChanged();
    // Only the outermost call frees a retired editor, since inner callers may still be running on
    // it, and only that call checks the text against the bound.
    if (long_calls_ == 0) {
        retired_.reset();
        FitHolder();
    }
}

template <typename Event, typename Short>
void EntryField::Route(Event* event, Short&& short_text,
                       void (LongTextEditor::*long_text)(Event*)) {
    if (long_)
        OnLong([event, long_text](LongTextEditor& editor) { (editor.*long_text)(event); });
    else
        short_text();
}

bool EntryField::WouldBeLong(qsizetype inserted) const {
    // The size after the selection is replaced by `inserted` characters: 10 characters with 4
    // selected and 3 inserted give 9, which is long if kLongText is 9 or less.
    return TextSize() - (SelectionEnd() - SelectionStart()) + inserted >= kLongText;
}

bool EntryField::HoldLong(const QString& text, qsizetype caret, qsizetype anchor) {
    // The editor is made once per long stretch; the lambda lets it take the frame's style option
    // from QLineEdit whenever it needs one.
    if (!long_) {
        long_ = std::make_unique<LongTextEditor>(*this, [this] {
            QStyleOptionFrame panel;
            initStyleOption(&panel);
            return panel;
        });
        // QLineEdit's own text is emptied with signals blocked, so no textChanged reports the
        // empty interim text; a field that has focus tells the new editor so.
        const QSignalBlocker quiet(this);
        QLineEdit::setText(QString());
        if (hasFocus()) long_->FocusIn(Qt::OtherFocusReason);
    }
    return long_->SetText(text, caret, anchor);
}

void EntryField::HoldLongNow() { HoldLong(text(), CursorPosition(), Anchor()); }

qsizetype EntryField::Anchor() const {
    if (long_) return long_->Model().Anchor();
    // With no selection, QLineEdit's anchor is the cursor; with one, it is whichever end the
    // cursor is not at.
    if (!hasSelectedText()) return cursorPosition();
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

void EntryField::HoldShort(const QString& text, qsizetype caret, qsizetype anchor) {
    // Screen readers hear of the long text's going.
    long_->SetText(QString(), 0, 0);
    // Inside an OnLong call the editor is still in use further up the stack, so it is parked in
    // retired_ until the outermost call ends.
    if (long_calls_ > 0)
        retired_ = std::move(long_);
    else
        long_.reset();
    // QLineEdit takes the text with signals blocked; the caller emits textChanged itself, or
    // OnLong has already done so from the editor's revisions.
    const QSignalBlocker quiet(this);
    QLineEdit::setText(text);
    // setSelection takes a start and a signed length: anchor 7 and caret 3 give setSelection(7,
    // -4), selecting 3..7 with the cursor at 3. Equal ends give length 0, so setCursorPosition
    // places the caret.
    setSelection(int(anchor), int(caret - anchor));
    if (caret == anchor) setCursorPosition(int(caret));
    update();
    ReturnMemorySoon();
}

// Once the key or edit that replaced a long text has freed its own copies of it.
void EntryField::ReturnMemorySoon() {
    // Requests made while one is pending share it; the zero-delay timer runs once control is back
    // in the event loop.
    if (memory_to_return_) return;
    memory_to_return_ = true;
    QTimer::singleShot(0, this, [this] {
        memory_to_return_ = false;
        ReturnFreedMemory();
    });
}

// A text crosses the bound by an edit: QLineEdit's own, or the long text's.
void EntryField::FitHolder() {
    if (long_ && long_->Model().Size() < kLongText) {
        // Copied first: the editor goes before QLineEdit takes the text.
        const QString text = long_->Model().Text();
        HoldShort(text, long_->Model().Caret(), long_->Model().Anchor());
    } else if (!long_ && text().size() >= kLongText) {
        HoldLongNow();
    }
}

QString EntryField::Text() const { return long_ ? long_->Model().Text() : text(); }

qsizetype EntryField::TextSize() const { return long_ ? long_->Model().Size() : text().size(); }

QString EntryField::TextRange(qsizetype from, qsizetype to) const {
    const QString& all = long_ ? long_->Model().Text() : text();
    return from >= to ? QString() : all.mid(from, to - from);
}

void EntryField::SetWholeText(const QString& text) {
    // A text set whole puts the caret at its end, long or short, as QLineEdit's setText does.
    if (text.size() >= kLongText) {
        if (HoldLong(text, text.size(), text.size())) Q_EMIT textChanged(text);
        ReturnMemorySoon();
    } else if (long_) {
        HoldShort(text, text.size(), text.size());
        Q_EMIT textChanged(text);
    } else {
        setText(text);
    }
}

// A short text goes as QLineEdit's clear() takes it, for what screen readers hear; setText()
// then drops the undo record clear() keeps of each character.
void EntryField::ClearText() {
    if (long_) {
        SetWholeText(QString());
        return;
    }
    clear();
    setText(QString());
}

void EntryField::ReplaceRange(qsizetype from, qsizetype to, const QString& with) {
    // The bound is checked on the size after the edit: a 5-character range replaced by 8
    // characters adds 3. A text that would then be long moves to the editor before the
    // replacement.
    if (!long_ && TextSize() - (to - from) + with.size() >= kLongText) HoldLongNow();
    if (long_) {
        OnLong([&](LongTextEditor& editor) { editor.Replace(from, to, with); });
        return;
    }
    setSelection(int(from), int(to - from));
    insert(with);
}

qsizetype EntryField::CursorPosition() const {
    return long_ ? long_->Model().Caret() : cursorPosition();
}

void EntryField::SetCursorPosition(qsizetype position) { Select(position, position); }

qsizetype EntryField::SelectionStart() const {
    if (long_) return long_->Model().SelectionStart();
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

qsizetype EntryField::SelectionEnd() const {
    if (long_) return long_->Model().SelectionEnd();
    return hasSelectedText() ? selectionEnd() : cursorPosition();
}

QString EntryField::SelectedText() const {
    return long_ ? long_->Model().SelectedText() : selectedText();
}

void EntryField::Select(qsizetype anchor, qsizetype caret) {
    if (long_) {
        OnLong([&](LongTextEditor& editor) { editor.Select(anchor, caret); });
    } else if (anchor == caret) {
        setCursorPosition(int(caret));
    } else {
        setSelection(int(anchor), int(caret - anchor));
    }
}

qsizetype EntryField::PositionAt(QPoint point) {
    return long_ ? long_->PositionAt(point) : cursorPositionAt(point);
}

QRect EntryField::CharacterRect(qsizetype position) {
    if (long_) return long_->CharacterRect(position);
    // At or past the end there is no character, and the rectangle is empty.
    const QString ch = TextRange(position, position + 1);
    if (ch.isEmpty()) return {};
    // Known only to the line edit's private text control, as for Qt's own interface.
    const QFontMetrics fm(font());
    // x comes from the laid-out line, y from the top text margin, and width and height from the
    // font metrics of that one character.
    return {qRound(internals_.XOf(int(position))), textMargins().top(), fm.horizontalAdvance(ch),
            fm.height()};
}

void EntryField::Paste(QClipboard::Mode mode) {
    // The clipboard text's size is checked before pasting. For a long text the editor pastes; for
    // a short one paste() takes the clipboard, and insert() takes any other mode, which paste()
    // does not read.
    if (!long_ && WouldBeLong(QGuiApplication::clipboard()->text(mode).size())) HoldLongNow();
    if (long_) {
        OnLong([mode](LongTextEditor& editor) { editor.Paste(mode); });
    } else if (mode == QClipboard::Clipboard) {
        paste();
    } else {
        insert(QGuiApplication::clipboard()->text(mode));
    }
}

QMenu* EntryField::CreateContextMenu() {
    if (!long_) {
        // QLineEdit's menu, but for its paste, which would take a huge text character by
        // character.
        QMenu* menu = createStandardContextMenu();
        const QString paste_text = MenuText("&Paste", QKeySequence::Paste);
        for (QAction* action : menu->actions()) {
            if (action->text() != paste_text) continue;
            // Every triggered connection of the matching Paste action is dropped, so only this
            // field's Paste runs.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { Paste(); });
        }
        return menu;
    }
    const LongText& model = long_->Model();
    const bool editable = !isReadOnly();
    const bool shown = echoMode() == QLineEdit::Normal;
    auto* menu = new QMenu(this);
    // Each action checks long_ when triggered, since the text may have become short while the menu
    // was open.
    const auto add = [&](const QString& text, bool enabled, void (LongTextEditor::*command)()) {
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, command] {
            if (long_) OnLong([command](LongTextEditor& editor) { (editor.*command)(); });
        });
    };
    add(MenuText("&Undo", QKeySequence::Undo), editable && model.CanUndo(), &LongTextEditor::Undo);
    add(MenuText("&Redo", QKeySequence::Redo), editable && model.CanRedo(), &LongTextEditor::Redo);
    menu->addSeparator();
    add(MenuText("Cu&t", QKeySequence::Cut), editable && shown && model.HasSelection(),
        &LongTextEditor::Cut);
    QAction* copy = menu->addAction(MenuText("&Copy", QKeySequence::Copy));
    copy->setEnabled(shown && model.HasSelection());
    connect(copy, &QAction::triggered, this, [this] {
        if (long_) long_->Copy();
    });
    QAction* paste = menu->addAction(MenuText("&Paste", QKeySequence::Paste));
    paste->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
    connect(paste, &QAction::triggered, this, [this] { Paste(); });
    add(MenuText("Delete"), editable && model.HasSelection(), &LongTextEditor::DeleteSelection);
    menu->addSeparator();
    // Select All is enabled only while some text is unselected: size 10 with 2..10 selected gives
    // 8 < 10 and enables it, while 0..10 does not.
    add(MenuText("Select All", QKeySequence::SelectAll),
        model.Size() > 0 && model.SelectionEnd() - model.SelectionStart() < model.Size(),
        &LongTextEditor::SelectAll);
    return menu;
}

bool EntryField::event(QEvent* event) {
    // Keys the editor takes are claimed at ShortcutOverride, so no shortcut gets them before
    // keyPressEvent.
    if (long_ && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (long_->TakesKey(key)) {
            key->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void EntryField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (long_ && event->type() == QEvent::FontChange) long_->FontChanged();
}

// Selecting the whole text when tabbed into is QLineEdit's, within the focus change.
void EntryField::focusInEvent(QFocusEvent* event) {
    taking_focus_ = true;
    QLineEdit::focusInEvent(event);
    if (long_) OnLong([event](LongTextEditor& editor) { editor.FocusIn(event->reason()); });
    taking_focus_ = false;
}

void EntryField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (long_) OnLong([event](LongTextEditor& editor) { editor.FocusOut(event->reason()); });
}

void EntryField::paintEvent(QPaintEvent* event) {
    if (!long_) {
        QLineEdit::paintEvent(event);
        return;
    }
    // QLineEdit's own painting is skipped; the editor paints the field.
    QPainter painter(this);
    long_->Paint(painter);
}

void EntryField::keyPressEvent(QKeyEvent* event) {
    // A paste key is checked before it runs, against the clipboard text's size; other keys are
    // followed by FitHolder once QLineEdit has handled them.
    if (!long_ && event->matches(QKeySequence::Paste) && !isReadOnly() &&
        WouldBeLong(QGuiApplication::clipboard()->text().size()))
        HoldLongNow();
    if (!long_) {
        QLineEdit::keyPressEvent(event);
        FitHolder();
        return;
    }
    // Return and Enter give both signals QLineEdit gives for them, and are ignored so that they
    // propagate to the parent widget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT returnPressed();
        Q_EMIT editingFinished();
        event->ignore();
        return;
    }
    bool taken = false;
    OnLong([&](LongTextEditor& editor) { taken = editor.Key(event); });
    // A key the editor does not use is ignored and so goes on to the parent.
    if (!taken) event->ignore();
}

void EntryField::mousePressEvent(QMouseEvent* event) {
    Route(
        event, [this, event] { QLineEdit::mousePressEvent(event); }, &LongTextEditor::MousePress);
}

void EntryField::mouseMoveEvent(QMouseEvent* event) {
    Route(
        event, [this, event] { QLineEdit::mouseMoveEvent(event); }, &LongTextEditor::MouseMove);
}

void EntryField::mouseReleaseEvent(QMouseEvent* event) {
    // A middle-button release pastes the X selection in QLineEdit, so its size is checked first
    // where the platform has a selection.
    if (!long_ && event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection() &&
        WouldBeLong(QGuiApplication::clipboard()->text(QClipboard::Selection).size()))
        HoldLongNow();
    if (!long_) {
        QLineEdit::mouseReleaseEvent(event);
        FitHolder();
        return;
    }
    OnLong([event](LongTextEditor& editor) { editor.MouseRelease(event); });
}

void EntryField::mouseDoubleClickEvent(QMouseEvent* event) {
    Route(
        event, [this, event] { QLineEdit::mouseDoubleClickEvent(event); },
        &LongTextEditor::MouseDoubleClick);
}

void EntryField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    // The menu deletes itself once closed; popup() returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EntryField::dragEnterEvent(QDragEnterEvent* event) {
    Route(
        event, [this, event] { QLineEdit::dragEnterEvent(event); }, &LongTextEditor::DragEnter);
}

void EntryField::dragMoveEvent(QDragMoveEvent* event) {
    Route(
        event, [this, event] { QLineEdit::dragMoveEvent(event); }, &LongTextEditor::DragMove);
}

void EntryField::dragLeaveEvent(QDragLeaveEvent* event) {
    if (!long_) {
        QLineEdit::dragLeaveEvent(event);
        return;
    }
    OnLong([](LongTextEditor& editor) { editor.DragLeave(); });
}

void EntryField::dropEvent(QDropEvent* event) {
    if (!long_ && !isReadOnly() && event->mimeData()->hasText() &&
        WouldBeLong(event->mimeData()->text().size()))
        HoldLongNow();
    if (!long_) {
        QLineEdit::dropEvent(event);
        FitHolder();
        return;
    }
    OnLong([event](LongTextEditor& editor) { editor.Drop(event); });
}

void EntryField::inputMethodEvent(QInputMethodEvent* event) {
    if (!long_ && !isReadOnly() && WouldBeLong(event->commitString().size())) HoldLongNow();
    if (!long_) {
        QLineEdit::inputMethodEvent(event);
        FitHolder();
        return;
    }
    OnLong([event](LongTextEditor& editor) { editor.InputMethod(event); });
}

QVariant EntryField::inputMethodQuery(Qt::InputMethodQuery query) const {
    return long_ ? long_->InputMethodQuery(query) : QLineEdit::inputMethodQuery(query);
}

void EntryField::timerEvent(QTimerEvent* event) {
    // The editor claims the timers it recognizes; the rest go to QLineEdit.
    if (long_ && long_->Timer(event->timerId())) return;
    QLineEdit::timerEvent(event);
}

}  // namespace calc87
