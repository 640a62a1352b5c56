/*
 * Presents an EntryField to a screen reader as editable text, passing text, caret, selection and
 * edits on to the field's own methods through Field(), which casts the watched object back to the
 * field. Character, word and sentence lookups use Qt's default boundary search, but on a long text
 * Search hands it a TextStretch, a copy of up to 1000 characters around the offset, and shifts the
 * offsets found back into the whole text. Only selection index 0 exists, and every offset is
 * narrowed from the field's sizes to int.
 */
#include "ui/accessibility/entry_field_accessible.h"

#include <algorithm>
#include <utility>

#include "ui/window/entry_field.h"

namespace calc87 {

EntryFieldAccessible::EntryFieldAccessible(EntryField* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {
    // textChanged and returnPressed are registered by their signature strings as the field's
    // controlling signals.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QAccessibleInterface* EntryFieldAccessible::For(const QString& class_name, QObject* object) {
    // The name must match exactly, so a subclass of EntryField gets no interface here; any other
    // class gives null so that another factory can answer, and the static_cast relies on this
    // check.
    if (class_name != QLatin1String(EntryField::staticMetaObject.className())) return nullptr;
    return new EntryFieldAccessible(static_cast<EntryField*>(object));
}

EntryField* EntryFieldAccessible::Field() const { return static_cast<EntryField*>(object()); }

QString EntryFieldAccessible::text(QAccessible::Text t) const {
    // Value is the field's own text; when that text is empty, and for every other kind of text,
    // the widget's answer is used.
    const QString value = t == QAccessible::Value ? Field()->Text() : QString();
    return value.isEmpty() ? QAccessibleWidget::text(t) : value;
}

void EntryFieldAccessible::setText(QAccessible::Text t, const QString& text) {
    // Setting Value replaces the whole text at once through SetWholeText.
    if (t == QAccessible::Value)
        Field()->SetWholeText(text);
    else
        QAccessibleWidget::setText(t, text);
}

QAccessible::State EntryFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const EntryField* field = Field();
    // Exactly one of readOnly and editable is set.
    if (field->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    // hasPopup is set for any policy under which a context menu can appear, such as
    // DefaultContextMenu.
    if (field->contextMenuPolicy() != Qt::NoContextMenu &&
        field->contextMenuPolicy() != Qt::PreventContextMenu)
        state.hasPopup = true;
    return state;
}

void* EntryFieldAccessible::interface_cast(QAccessible::InterfaceType t) {
    // Both text interfaces are this object itself, reached through its base classes; every other
    // kind goes to the widget.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void EntryFieldAccessible::addSelection(int startOffset, int endOffset) {
    // With a single selection, adding one replaces selection 0.
    setSelection(0, startOffset, endOffset);
}

// The field has no formatting of its own: one run, without attributes, over the whole text.
QString EntryFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const int count = characterCount();
    // The end offset is valid: for "12345" offset 5 gives the run 0..5, while offset 6 or -1 gives
    // -1..-1.
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    *startOffset = 0;
    *endOffset = count;
    return QString();
}

int EntryFieldAccessible::cursorPosition() const { return int(Field()->CursorPosition()); }

QRect EntryFieldAccessible::characterRect(int offset) const {
    EntryField* field = Field();
    const QRect r = field->CharacterRect(offset);
    // CharacterRect is in the field's coordinates and is moved by the field's screen origin; a
    // null rect is passed on as it is.
    return r.isNull() ? r : r.translated(field->mapToGlobal(QPoint(0, 0)));
}

int EntryFieldAccessible::selectionCount() const {
    // An empty selection, with its end equal to its start, counts as none.
    return Field()->SelectionEnd() > Field()->SelectionStart() ? 1 : 0;
}

int EntryFieldAccessible::offsetAtPoint(const QPoint& point) const {
    // The point arrives in screen coordinates and is mapped into the field before PositionAt.
    return int(Field()->PositionAt(Field()->mapFromGlobal(point)));
}

void EntryFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Any index but 0, or no selection, leaves both offsets at 0.
    if (selectionIndex != 0) return;
    if (selectionCount() == 0) return;
    *startOffset = int(Field()->SelectionStart());
    *endOffset = int(Field()->SelectionEnd());
}

QString EntryFieldAccessible::text(int startOffset, int endOffset) const {
    // A reversed range gives an empty text instead of reaching TextRange.
    if (startOffset > endOffset) return QString();
    return Field()->TextRange(startOffset, endOffset);
}

// Offset -2 stands for the caret.
int EntryFieldAccessible::OffsetOrCaret(int offset) const {
    // Any other value, -1 included, is passed through unchanged; with the caret at 3, -2 becomes
    // 3.
    return offset == -2 ? cursorPosition() : offset;
}

namespace {

// A stretch of the field's text, searched for characters, words and sentences by Qt's own
// code, which would otherwise copy and search the whole text.
class TextStretch final : public QAccessibleTextInterface {
public:
    // Only text and characterCount carry content; the stretch reports no caret, selection,
    // geometry or attributes.
    explicit TextStretch(QString text) : text_(std::move(text)) {}
    void selection(int /*index*/, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int /*start*/, int /*end*/) override {}
    void removeSelection(int /*index*/) override {}
    void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    // mid clamps a range that runs past the stretch's end.
    QString text(int start, int end) const override { return text_.mid(start, end - start); }
    int characterCount() const override { return int(text_.size()); }
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*start*/, int /*end*/) override {}
    QString attributes(int /*offset*/, int* start, int* end) const override {
        *start = *end = -1;
        return {};
    }

private:
    QString text_;
};

// How far either side of the offset a long text is searched.
constexpr int kStretch = 500;

}  // namespace

QString EntryFieldAccessible::Search(Side side, int offset, QAccessible::TextBoundaryType type,
                                     int* startOffset, int* endOffset) const {
    // The caret is resolved first, so both the range check and the stretch use a real offset.
    offset = OffsetOrCaret(offset);
    const int count = characterCount();
    // Line, paragraph and whole-text boundaries always search the whole text.
    const bool nearby = type == QAccessible::CharBoundary || type == QAccessible::WordBoundary ||
                        type == QAccessible::SentenceBoundary;
    if (nearby && count >= EntryField::kLongText && offset >= 0 && offset <= count) {
        // With 10000 characters and offset 3000, from is 2500, the stretch holds 2500..3500 and is
        // searched at 500; at offset 200, from is 0 and the stretch holds 0..700.
        const int from = std::max(0, offset - kStretch);
        const TextStretch stretch(Field()->TextRange(from, std::min(count, offset + kStretch)));
        // Through the base type, Qt's default boundary search runs over the stretch's text only.
        const QAccessibleTextInterface& searched = stretch;
        QString found;
        if (side == Side::kBefore)
            found = searched.textBeforeOffset(offset - from, type, startOffset, endOffset);
        else if (side == Side::kAfter)
            found = searched.textAfterOffset(offset - from, type, startOffset, endOffset);
        else
            found = searched.textAtOffset(offset - from, type, startOffset, endOffset);
        // A start of -1 means nothing was found and stays unshifted.
        if (*startOffset >= 0) {
            *startOffset += from;
            *endOffset += from;
        }
        return found;
    }
    // Short texts, other boundaries and offsets out of range go to the default search over the
    // whole field.
    if (side == Side::kBefore)
        return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
    if (side == Side::kAfter)
        return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
    return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
}

QString EntryFieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                               int* startOffset, int* endOffset) const {
    return Search(Side::kBefore, offset, type, startOffset, endOffset);
}

QString EntryFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                              int* startOffset, int* endOffset) const {
    return Search(Side::kAfter, offset, type, startOffset, endOffset);
}

QString EntryFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                           int* startOffset, int* endOffset) const {
    return Search(Side::kAt, offset, type, startOffset, endOffset);
}

void EntryFieldAccessible::removeSelection(int selectionIndex) {
    // Other indices are ignored; for 0 the caret is set again where it already stands.
    if (selectionIndex == 0) Field()->SetCursorPosition(Field()->CursorPosition());
}

void EntryFieldAccessible::setCursorPosition(int position) { Field()->SetCursorPosition(position); }

void EntryFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // Only selection 0 exists; other indices are ignored.
    if (selectionIndex == 0) Field()->Select(startOffset, endOffset);
}

int EntryFieldAccessible::characterCount() const { return int(Field()->TextSize()); }

void EntryFieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The caret goes to the end first and then to the start, where it stays.
    Field()->SetCursorPosition(endIndex);
    Field()->SetCursorPosition(startIndex);
}

void EntryFieldAccessible::deleteText(int startOffset, int endOffset) {
    // All three edits go through ReplaceRange: a delete replaces the range with nothing, and an
    // insert replaces the empty range at the offset.
    Field()->ReplaceRange(startOffset, endOffset, QString());
}

void EntryFieldAccessible::insertText(int offset, const QString& text) {
    Field()->ReplaceRange(offset, offset, text);
}

void EntryFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    Field()->ReplaceRange(startOffset, endOffset, text);
}

}  // namespace calc87
