/*
 * Runs a LongText from the field's events and paints it. Keys, mouse, drag and drop, input-method
 * events and focus become LongText edits and caret moves. Changed and CaretMoved then keep the
 * LineMetrics, the revision counters, repainting and accessibility notices in step. Painting and
 * hit-testing go through SliceInView, which first scrolls to keep the caret in view and then lays
 * out with QTextLayout only the characters around the visible part. That layout is reused while
 * its bounds, the text revision and the preedit stay the same; positions outside it fall back to
 * the metrics' summed advances. Read-only state, echo mode, font, alignment and style are always
 * read from the QLineEdit given to the constructor.
 */
#include "ui/window/long_text_editor.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <algorithm>
#include <utility>

#include "ui/window/displayed_text.h"
#include "ui/window/text_boundaries.h"

namespace calc87 {

namespace {

// QLineEdit's own margins around the text line (not exported by Qt).
constexpr int kHorizontalMargin = 2;
// Used only when the text is aligned to the top or the bottom.
constexpr int kVerticalMargin = 1;
// Characters laid out past the view on either side, and how far beyond that the slice may
// reach for a whole grapheme.
constexpr qsizetype kSliceMargin = 16;
// Caps how far the slice may stretch to take in a whole grapheme, so one long cluster cannot widen
// the slice without limit.
constexpr qsizetype kLongestGrapheme = 256;

// A kerning-free layout, so that a slice's glyphs lie where the block sums put them.
QFont Unshaped(QFont font) {
    // The other strategy flags of the field's font are kept; PreferNoShaping is added to them.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

// What a screen reader is told of a change: its start, and no surrogate half.
QString Heard(const QString& part) {
    // The text is cut to kHeardChange units; a cut right after a high surrogate drops one more
    // unit, so the pair is not split.
    qsizetype size = std::min(part.size(), LongTextEditor::kHeardChange);
    if (size < part.size() && size > 0 && part[size - 1].isHighSurrogate()) --size;
    return part.first(size);
}

// QLineEdit's test of a typed text (QInputControl::isAcceptableInput).
bool IsTypedText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const QChar c = text[0];
    // Format characters count as typed text even with Ctrl held, before the modifier test below.
    if (c.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl or Ctrl+Shift with text is taken for a shortcut, not typing.
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse) return true;
    // A surrogate pair is typed text even though neither half is printable on its own.
    return c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate();
}

// The caret move a key asks for: where to, and whether it extends the selection.
struct Move {
    enum Target { kNone, kPreviousChar, kNextChar, kPreviousWord, kNextWord, kStart, kEnd };
    Target target = kNone;
    bool extend = false;
};

Move MoveOf(const QKeyEvent* event) {
    using K = QKeySequence;
    struct Row {
        K::StandardKey key;
        Move move;
    };
    static constexpr Row kMoves[] = {
        {K::MoveToPreviousChar, {Move::kPreviousChar, false}},
        {K::MoveToNextChar, {Move::kNextChar, false}},
        {K::SelectPreviousChar, {Move::kPreviousChar, true}},
        {K::SelectNextChar, {Move::kNextChar, true}},
        {K::MoveToPreviousWord, {Move::kPreviousWord, false}},
        {K::MoveToNextWord, {Move::kNextWord, false}},
        {K::SelectPreviousWord, {Move::kPreviousWord, true}},
        {K::SelectNextWord, {Move::kNextWord, true}},
        {K::MoveToStartOfLine, {Move::kStart, false}},
        {K::MoveToStartOfBlock, {Move::kStart, false}},
        {K::MoveToStartOfDocument, {Move::kStart, false}},
        {K::MoveToEndOfLine, {Move::kEnd, false}},
        {K::MoveToEndOfBlock, {Move::kEnd, false}},
        {K::MoveToEndOfDocument, {Move::kEnd, false}},
        {K::SelectStartOfLine, {Move::kStart, true}},
        {K::SelectStartOfBlock, {Move::kStart, true}},
        {K::SelectStartOfDocument, {Move::kStart, true}},
        {K::SelectEndOfLine, {Move::kEnd, true}},
        {K::SelectEndOfBlock, {Move::kEnd, true}},
        {K::SelectEndOfDocument, {Move::kEnd, true}},
    };
    // The first row whose standard key matches wins, so table order decides between rows bound to
    // the same keys.
    for (const Row& row : kMoves)
        if (event->matches(row.key)) return row.move;
    return {};
}

// The edits and commands a key asks for, besides moves and typing.
enum class Command {
    kNone,
    kUndo,
    kRedo,
    kCut,
    kCopy,
    kPaste,
    kSelectAll,
    kDelete,
    kBackspace,
    kDeleteWordBefore,
    kDeleteWordAfter
};

Command CommandOf(const QKeyEvent* event) {
    using K = QKeySequence;
    struct Row {
        K::StandardKey key;
        Command command;
    };
    static constexpr Row kCommands[] = {
        {K::Undo, Command::kUndo},
        {K::Redo, Command::kRedo},
        {K::Cut, Command::kCut},
        {K::Copy, Command::kCopy},
        {K::Paste, Command::kPaste},
        {K::SelectAll, Command::kSelectAll},
        {K::Delete, Command::kDelete},
        {K::DeleteStartOfWord, Command::kDeleteWordBefore},
        {K::DeleteEndOfWord, Command::kDeleteWordAfter},
    };
    for (const Row& row : kCommands)
        if (event->matches(row.key)) return row.command;
    // The keypad flag is ignored. Plain Backspace and Shift+Backspace both delete backwards, as
    // QLineEdit's do.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Backspace && (mods == Qt::NoModifier || mods == Qt::ShiftModifier))
        return Command::kBackspace;
    return Command::kNone;
}

}  // namespace

// The metrics start with no measurement; the first SetText measures the whole text through
// Update's fallback.
LongTextEditor::LongTextEditor(QLineEdit& field, std::function<QStyleOptionFrame()> panel)
    : field_(field), panel_(std::move(panel)), font_(Unshaped(field.font())), metrics_(font_) {}

bool LongTextEditor::SetText(QString text, qsizetype caret, qsizetype anchor) {
    const QString before = text_.Text();
    const qsizetype caret_before = text_.Caret();
    const qsizetype anchor_before = text_.Anchor();
    // A text that starts as the last one did is measured again only from where they part.
    const qsizetype shared =
        std::mismatch(before.begin(), before.end(), text.begin(), text.end()).first -
        before.begin();
    // The text changed if either string goes on past the shared prefix; the same text gives no
    // change.
    const bool changed = shared < before.size() || shared < text.size();
    text_.SetText(std::move(text));
    // SetText placed the caret at the end, and Select then clamps the given anchor and caret into
    // the new text.
    text_.Select(anchor, caret);
    if (changed) {
        metrics_.Update(text_.Text(), shared, before.size() - shared, text_.Size() - shared);
        ++text_revision_;
        // Only the first kHeardChange units of each side are cut out to report; Heard trims them
        // again.
        HearChange(
            {shared, before.mid(shared, kHeardChange), text_.Text().mid(shared, kHeardChange)});
    }
    // The caret notice is sent even when the text is equal, since the caret or selection may still
    // have moved.
    CaretMoved(caret_before, anchor_before);
    field_.update();
    return changed;
}

void LongTextEditor::Changed(const LongText::Change& change) {
    // The metrics are updated before the revision moves on, and the revision change makes
    // SliceInView lay out a fresh slice.
    metrics_.Update(text_.Text(), change.position, change.removed.size(), change.inserted.size());
    ++text_revision_;
    HearChange(change);
    field_.update();
}

void LongTextEditor::HearChange(const LongText::Change& change) const {
    // Without an active accessibility client nothing is sent. A change with both parts empty sends
    // no event either.
    if (!QAccessible::isActive()) return;
    const QString removed = Heard(change.removed);
    const QString inserted = Heard(change.inserted);
    if (!removed.isEmpty() && !inserted.isEmpty()) {
        QAccessibleTextUpdateEvent event(&field_, int(change.position), removed, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(&field_, int(change.position), removed);
        QAccessible::updateAccessibility(&event);
    } else if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(&field_, int(change.position), inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void LongTextEditor::CaretMoved(qsizetype caret_before, qsizetype anchor_before) {
    const bool caret_moved = text_.Caret() != caret_before;
    // A move counts as a selection change only when there is or was a selection; moving a bare
    // caret sends only a cursor event.
    const bool selection_changed = (text_.Anchor() != anchor_before || caret_moved) &&
                                   (text_.HasSelection() || caret_before != anchor_before);
    if (!caret_moved && !selection_changed) return;
    ++caret_revision_;
    // The caret is shown right away after a move, whatever the blink phase.
    blink_on_ = true;
    field_.update();
    if (!QAccessible::isActive()) return;
    if (selection_changed) {
        QAccessibleTextSelectionEvent event(&field_, int(text_.SelectionStart()),
                                            int(text_.SelectionEnd()));
        event.setCursorPosition(int(text_.Caret()));
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextCursorEvent event(&field_, int(text_.Caret()));
        QAccessible::updateAccessibility(&event);
    }
}

void LongTextEditor::MoveCaret(qsizetype to, bool extend) {
    const qsizetype caret = text_.Caret();
    const qsizetype anchor = text_.Anchor();
    text_.MoveCaret(to, extend);
    CaretMoved(caret, anchor);
}

void LongTextEditor::Select(qsizetype anchor, qsizetype caret) {
    const qsizetype caret_before = text_.Caret();
    const qsizetype anchor_before = text_.Anchor();
    text_.Select(anchor, caret);
    CaretMoved(caret_before, anchor_before);
}

void LongTextEditor::Replace(qsizetype from, qsizetype to, QString with, LongText::Kind kind) {
    const qsizetype caret = text_.Caret();
    const qsizetype anchor = text_.Anchor();
    const LongText::Change change = text_.Replace(from, to, std::move(with), kind);
    // A Replace that neither removed nor inserted anything sends no notices.
    if (change.removed.isEmpty() && change.inserted.isEmpty()) return;
    Changed(change);
    // The text notice goes out before the caret notice, the same order as in SetText.
    CaretMoved(caret, anchor);
}

void LongTextEditor::Insert(QString with, LongText::Kind kind) {
    Replace(text_.SelectionStart(), text_.SelectionEnd(), std::move(with), kind);
}

void LongTextEditor::Undo() {
    const qsizetype caret = text_.Caret();
    const qsizetype anchor = text_.Anchor();
    if (!text_.CanUndo()) return;
    Changed(text_.Undo());
    CaretMoved(caret, anchor);
}

void LongTextEditor::Redo() {
    const qsizetype caret = text_.Caret();
    const qsizetype anchor = text_.Anchor();
    if (!text_.CanRedo()) return;
    Changed(text_.Redo());
    CaretMoved(caret, anchor);
}

void LongTextEditor::Copy(QClipboard::Mode mode) const {
    // Copies only a selection in Normal echo mode; a field with any other echo mode copies
    // nothing.
    if (text_.HasSelection() && field_.echoMode() == QLineEdit::Normal)
        QGuiApplication::clipboard()->setText(text_.SelectedText(), mode);
}

void LongTextEditor::Cut() {
    if (field_.isReadOnly() || !text_.HasSelection()) return;
    Copy();
    DeleteSelection();
}

// One edit, whatever the size: the clipboard's text is shared, not copied per character.
void LongTextEditor::Paste(QClipboard::Mode mode) {
    if (field_.isReadOnly()) return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    // An empty clipboard still deletes a selection; with neither, nothing is recorded.
    if (!pasted.isEmpty() || text_.HasSelection()) Insert(pasted);
}

void LongTextEditor::DeleteSelection() {
    if (text_.HasSelection()) Insert(QString());
}

void LongTextEditor::SelectAll() { Select(0, text_.Size()); }

// The primary selection follows what the user selects, as in QLineEdit.
void LongTextEditor::OfferSelection() const {
    // Only where the platform has a selection clipboard; elsewhere nothing happens.
    if (QGuiApplication::clipboard()->supportsSelection()) Copy(QClipboard::Selection);
}

bool LongTextEditor::TakesKey(QKeyEvent* event) const {
    // Applies the same three tests as Key, without acting, and without Key's read-only check on
    // typed text.
    return MoveOf(event).target != Move::kNone || CommandOf(event) != Command::kNone ||
           IsTypedText(event);
}

bool LongTextEditor::Key(QKeyEvent* event) {
    const QString& text = text_.Text();
    const qsizetype caret = text_.Caret();
    const Move move = MoveOf(event);
    if (move.target != Move::kNone) {
        qsizetype to = caret;
        switch (move.target) {
            case Move::kPreviousChar:
                to = PreviousGrapheme(text, caret);
                break;
            case Move::kNextChar:
                to = NextGrapheme(text, caret);
                break;
            case Move::kPreviousWord:
                to = PreviousWord(text, caret);
                break;
            case Move::kNextWord:
                to = NextWord(text, caret);
                break;
            case Move::kStart:
                to = 0;
                break;
            case Move::kEnd:
            // kNone has returned already; it is listed only so the switch covers every target.
            case Move::kNone:
                to = text.size();
                break;
        }
        MoveCaret(to, move.extend);
        // Extending the selection with the keyboard updates the primary selection as well.
        if (move.extend) OfferSelection();
        return true;
    }
    // A read-only field still takes moves, Copy and Select All. Its edit keys are consumed and do
    // nothing; Cut and Paste check read-only themselves.
    const bool editable = !field_.isReadOnly();
    switch (CommandOf(event)) {
        case Command::kUndo:
            if (editable) Undo();
            return true;
        case Command::kRedo:
            if (editable) Redo();
            return true;
        case Command::kCut:
            Cut();
            return true;
        case Command::kCopy:
            Copy();
            return true;
        case Command::kPaste:
            Paste();
            return true;
        case Command::kSelectAll:
            SelectAll();
            OfferSelection();
            return true;
        case Command::kDelete:
            if (!editable) return true;
            if (text_.HasSelection())
                DeleteSelection();
            else
                Replace(caret, NextGrapheme(text, caret), QString(), LongText::Kind::kDelete);
            return true;
        case Command::kBackspace: {
            if (!editable) return true;
            if (text_.HasSelection()) {
                DeleteSelection();
                return true;
            }
            // One code point, as QLineEdit takes it back, not a whole grapheme.
            qsizetype from = std::max<qsizetype>(caret - 1, 0);
            // A caret at 5, after a pair at 3 and 4, first gives from = 4, a low surrogate after a
            // high one; from then becomes 3, and both halves go.
            if (from > 0 && text[from].isLowSurrogate() && text[from - 1].isHighSurrogate()) --from;
            Replace(from, caret, QString(), LongText::Kind::kBackspace);
            return true;
        }
        // The word is selected, then deleted, so that undoing it selects it again.
        case Command::kDeleteWordBefore:
            if (!editable) return true;
            // LongText's own MoveCaret sends no notice for this in-between selection;
            // DeleteSelection's Replace sends one from the caret the key found.
            if (!text_.HasSelection()) text_.MoveCaret(PreviousWord(text, caret), true);
            DeleteSelection();
            return true;
        case Command::kDeleteWordAfter:
            if (!editable) return true;
            if (!text_.HasSelection()) text_.MoveCaret(NextWord(text, caret), true);
            DeleteSelection();
            return true;
        case Command::kNone:
            break;
    }
    // Typed text replaces any selection, and kTyping lets a run of keystrokes become one undo
    // record.
    if (editable && IsTypedText(event)) {
        Insert(event->text(), LongText::Kind::kTyping);
        return true;
    }
    // False tells the caller that the key was not used.
    return false;
}

QRect LongTextEditor::LineRect() const {
    // The style option comes fresh from the callback each time, so the current state and style are
    // used.
    const QStyleOptionFrame panel = panel_();
    const QRect contents = field_.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, &field_)
                               .marginsRemoved(field_.textMargins());
    const QFontMetrics fm(font_);
    int top = 0;
    switch (field_.alignment() & Qt::AlignVertical_Mask) {
        case Qt::AlignBottom:
            top = contents.y() + contents.height() - fm.height() - kVerticalMargin;
            break;
        case Qt::AlignTop:
            top = contents.y() + kVerticalMargin;
            break;
        default:
            // The line is centred, rounding down: contents 30 high and a font 17 high give a top
            // (30 - 17 + 1) / 2 = 7 below contents.y().
            top = contents.y() + (contents.height() - fm.height() + 1) / 2;
            break;
    }
    // The line rect is the contents less the text margins, the horizontal margin on both sides,
    // and one font height high.
    return {contents.x() + kHorizontalMargin, top, contents.width() - 2 * kHorizontalMargin,
            fm.height()};
}

// QLineEdit's scrolling: the caret kept in view, moving the line as little as that takes.
void LongTextEditor::FitScroll(int line_width) {
    const int caret_x = qRound(metrics_.XOf(text_.Text(), text_.Caret()));
    // One pixel is added to the text's width for a caret at its end.
    const int width_used = qRound(metrics_.Width()) + 1;
    // A text that fits is placed by alignment, and scroll_ may go negative. For right alignment,
    // with 101 used of 200, scroll_ is -98 and the text is drawn 98 pixels in.
    if (width_used <= line_width) {
        const Qt::Alignment visual = QStyle::visualAlignment(Qt::LeftToRight, field_.alignment());
        switch (visual & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) {
            case Qt::AlignRight:
                scroll_ = width_used - line_width + 1;
                break;
            case Qt::AlignHCenter:
                scroll_ = (width_used - line_width) / 2;
                break;
            default:
                scroll_ = 0;
                break;
        }
        return;
    }
    // A caret past the right edge ends on the line's last pixel, and a caret left of the view ends
    // on its first. Empty space after the text's end is pulled back until the end meets the right
    // edge. Otherwise the scroll stays, but never below 0.
    if (caret_x - scroll_ >= line_width)
        scroll_ = caret_x - line_width + 1;
    else if (caret_x - scroll_ < 0 && scroll_ < width_used)
        scroll_ = caret_x;
    else if (width_used - scroll_ < line_width)
        scroll_ = width_used - line_width + 1;
    else
        scroll_ = std::max(0, scroll_);
}

const LongTextEditor::Slice& LongTextEditor::SliceInView() {
    const QRect line = LineRect();
    FitScroll(line.width());
    const QString& text = text_.Text();
    // A glyph may reach a whole glyph width past its cell.
    const int reach = QFontMetrics(font_).maxWidth();
    qsizetype start = metrics_.PositionAt(text, scroll_ - reach);
    qsizetype end = metrics_.PositionAt(text, scroll_ + line.width() + reach);
    start = std::max<qsizetype>(start - kSliceMargin, 0);
    end = std::min(end + kSliceMargin, text.size());
    // The slice moves back to the start of the grapheme it would cut, and forward to its end
    // below, but only when that is within kLongestGrapheme.
    if (const qsizetype whole = PreviousGrapheme(text, start + 1); start - whole < kLongestGrapheme)
        start = std::min(start, whole);
    if (const qsizetype whole = NextGrapheme(text, end - 1); whole - end < kLongestGrapheme)
        end = std::max(end, whole);
    // Scrolling within the same slice bounds reuses the layout, because the scroll comes into play
    // only when painting and hit-testing.
    if (slice_.layout && slice_.start == start && slice_.end == end &&
        slice_.revision == text_revision_ && slice_.preedit == preedit_)
        return slice_;
    slice_.start = start;
    slice_.end = end;
    // The slice's x comes from the block sums, so its glyphs and the positions outside it share
    // one axis.
    slice_.x = metrics_.XOf(text, start);
    slice_.revision = text_revision_;
    slice_.preedit = preedit_;
    slice_.layout =
        std::make_unique<QTextLayout>(Displayed(text.sliced(start, end - start)), font_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Left to right whatever the script, so positions in the slice keep the order of the summed
    // advances.
    option.setTextDirection(Qt::LeftToRight);
    slice_.layout->setTextOption(option);
    slice_.layout->setCacheEnabled(true);
    const qsizetype caret = text_.Caret();
    // The preedit is shown only while the caret is inside the slice, underlined as QLineEdit shows
    // it.
    if (!preedit_.isEmpty() && caret >= start && caret <= end) {
        slice_.layout->setPreeditArea(int(caret - start), preedit_);
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        slice_.layout->setFormats({{int(caret - start), int(preedit_.size()), underlined}});
    }
    slice_.layout->beginLayout();
    QTextLine only = slice_.layout->createLine();
    slice_.layout->endLayout();
    // A single line at the origin; slice.x places it on the whole line.
    only.setPosition({0, 0});
    return slice_;
}

// On the whole line: from the slice in view where it holds the position.
qreal LongTextEditor::XOf(qsizetype position) {
    const Slice& slice = SliceInView();
    // Positions outside the slice come from the block sums alone, without kerning or shaping.
    if (position < slice.start || position > slice.end) return metrics_.XOf(text_.Text(), position);
    int local = int(position - slice.start);
    // With a preedit, the caret's x moves by the input method's cursor inside it.
    if (!slice.preedit.isEmpty() && position == text_.Caret()) local += preedit_cursor_;
    return slice.x + slice.layout->lineAt(0).cursorToX(local);
}

qsizetype LongTextEditor::PositionAt(QPoint point) {
    const Slice& slice = SliceInView();
    // Widget coordinates become an x on the whole line by removing the line's left edge and adding
    // the scroll.
    const qreal x = point.x() - LineRect().left() + scroll_;
    const QTextLine line = slice.layout->lineAt(0);
    // The layout's hit test is used only inside the slice's laid-out width and with no preedit,
    // since preedit characters have positions in the layout but not in the text.
    if (x >= slice.x && x <= slice.x + line.naturalTextWidth() && slice.preedit.isEmpty())
        return slice.start + line.xToCursor(x - slice.x, QTextLine::CursorBetweenCharacters);
    return metrics_.PositionAt(text_.Text(), x);
}

QRect LongTextEditor::CharacterRect(qsizetype position) {
    const QRect line = LineRect();
    const int left = qRound(XOf(position)) - scroll_ + line.left();
    // The box ends where the next grapheme starts; the max keeps the width at 0 or more.
    const int right = qRound(XOf(NextGrapheme(text_.Text(), position))) - scroll_ + line.left();
    return {left, line.top(), std::max(right - left, 0), line.height()};
}

QRect LongTextEditor::CaretRect() {
    const QRect line = LineRect();
    const int x = qRound(XOf(text_.Caret())) - scroll_ + line.left();
    const int width = field_.style()->pixelMetric(QStyle::PM_TextCursorWidth);
    // The rectangle is widened by the cursor width on both sides, so repainting it covers the
    // whole caret.
    return {x - width, line.top(), 3 * width + 1, line.height()};
}

void LongTextEditor::FontChanged() {
    font_ = Unshaped(field_.font());
    // The cached advances belong to the old font, so the metrics are rebuilt and measured again
    // and the slice is laid out anew.
    metrics_ = LineMetrics(font_);
    metrics_.Measure(text_.Text());
    slice_.layout.reset();
    field_.update();
}

bool LongTextEditor::CaretShown() const {
    // The caret shows only with the focus, in an editable field, in the visible half of a blink.
    return field_.hasFocus() && !field_.isReadOnly() && blink_on_;
}

void LongTextEditor::Paint(QPainter& painter) {
    const QStyleOptionFrame panel = panel_();
    // The frame is drawn with the same style option the line geometry uses.
    field_.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, &field_);
    const QRect contents = field_.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, &field_)
                               .marginsRemoved(field_.textMargins());
    // Clipped to the contents, so overhanging slice glyphs do not paint over the frame.
    painter.setClipRect(contents);
    const Slice& slice = SliceInView();
    const QRect line = LineRect();
    // The slice is drawn at its x on the whole line, moved left by the scroll.
    const QPointF origin(line.left() + slice.x - scroll_, line.top());
    const QPalette& colours = field_.palette();
    QList<QTextLayout::FormatRange> selections;
    // The selection is clipped to the slice: selecting [10, 5000) with the slice at [4000, 4200)
    // gives a format range of 0 with length 200.
    const qsizetype from = std::max(text_.SelectionStart(), slice.start);
    const qsizetype to = std::min(text_.SelectionEnd(), slice.end);
    if (text_.HasSelection() && from < to) {
        QTextLayout::FormatRange selected;
        selected.start = int(from - slice.start);
        selected.length = int(to - from);
        selected.format.setBackground(colours.brush(QPalette::Highlight));
        selected.format.setForeground(colours.brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    painter.setPen(colours.text().color());
    slice.layout->draw(&painter, origin, selections, contents);
    const int width = field_.style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel);
    const auto draw_caret_at = [&](qsizetype position, int past) {
        if (position < slice.start || position > slice.end) return;
        slice.layout->drawCursor(&painter, origin, int(position - slice.start) + past, width);
    };
    if (CaretShown()) draw_caret_at(text_.Caret(), slice.preedit.isEmpty() ? 0 : preedit_cursor_);
    // A drop in progress shows its place as a second caret.
    if (drop_at_ >= 0) draw_caret_at(drop_at_, 0);
}

void LongTextEditor::MousePress(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const qsizetype at = PositionAt(event->position().toPoint());
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    press_at_ = event->position().toPoint();
    // Without Shift, a press inside the selection may start a drag, so the caret stays until the
    // mouse moves or is released.
    if (!extend && text_.HasSelection() && at >= text_.SelectionStart() &&
        at < text_.SelectionEnd()) {
        may_drag_ = true;
        return;
    }
    selecting_ = true;
    MoveCaret(at, extend);
}

void LongTextEditor::MouseMove(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    if (may_drag_) {
        // A drag starts only once the pointer has moved more than the platform's drag distance
        // from the press.
        if ((at - press_at_).manhattanLength() > QApplication::startDragDistance()) StartDrag();
        return;
    }
    if (selecting_) MoveCaret(PositionAt(at), true);
}

void LongTextEditor::MouseRelease(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A press in the selection released without a drag puts the caret there and drops the
        // selection.
        if (may_drag_) MoveCaret(PositionAt(at), false);
        may_drag_ = selecting_ = false;
        OfferSelection();
        return;
    }
    // A middle click on an editable field pastes the primary selection where it was clicked.
    if (event->button() == Qt::MiddleButton && !field_.isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        MoveCaret(PositionAt(at), false);
        Paste(QClipboard::Selection);
    }
}

void LongTextEditor::MouseDoubleClick(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const auto [start, end] = WordAt(text_.Text(), PositionAt(event->position().toPoint()));
    Select(start, end);
    OfferSelection();
}

// The selection dragged away: moved, unless dropped here, where the drop moves it itself.
void LongTextEditor::StartDrag() {
    may_drag_ = false;
    const qsizetype start = text_.SelectionStart();
    const qsizetype end = text_.SelectionEnd();
    // QDrag takes ownership of the mime data, and the drag is parented to the field.
    auto* data = new QMimeData;
    data->setText(text_.SelectedText());
    auto* drag = new QDrag(&field_);
    drag->setMimeData(data);
    dragging_ = true;
    dropped_here_ = false;
    // exec blocks in a nested event loop until the drop. A drop on this same field runs Drop in
    // that loop and sets dropped_here_.
    const Qt::DropAction action =
        drag->exec(field_.isReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction);
    dragging_ = false;
    // The range was saved before exec. A move to another place leaves the original text to be
    // removed here, with its own undo record.
    if (action == Qt::MoveAction && !dropped_here_ && !field_.isReadOnly())
        Replace(start, end, QString());
}

void LongTextEditor::DragEnter(QDragEnterEvent* event) { DragMove(event); }

void LongTextEditor::DragMove(QDragMoveEvent* event) {
    if (field_.isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    drop_at_ = PositionAt(event->position().toPoint());
    event->acceptProposedAction();
    field_.update();
}

void LongTextEditor::DragLeave() {
    drop_at_ = -1;
    field_.update();
}

void LongTextEditor::Drop(QDropEvent* event) {
    drop_at_ = -1;
    field_.update();
    if (field_.isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    qsizetype at = PositionAt(event->position().toPoint());
    const QString dropped = event->mimeData()->text();
    const bool moved_here = dragging_ && event->dropAction() == Qt::MoveAction;
    if (moved_here) {
        const qsizetype start = text_.SelectionStart();
        const qsizetype end = text_.SelectionEnd();
        // A move dropped inside its own selection, or on its edges, changes nothing.
        if (at >= start && at <= end) {
            event->ignore();
            return;
        }
        dropped_here_ = true;
        Replace(start, end, QString());
        // A drop after the removed part moves back by that part's length: moving [2, 5) to 9
        // inserts at 6.
        if (at > end) at -= end - start;
    }
    Replace(at, at, dropped);
    // The dropped text ends up selected, with the caret at its end.
    Select(at, at + dropped.size());
    event->acceptProposedAction();
}

void LongTextEditor::InputMethod(QInputMethodEvent* event) {
    if (field_.isReadOnly()) {
        event->ignore();
        return;
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        // A replacement is counted from the caret and is used only without a selection; otherwise
        // the commit replaces the selection.
        if (event->replacementLength() > 0 && !text_.HasSelection()) {
            const qsizetype from = text_.Caret() + event->replacementStart();
            Replace(from, from + event->replacementLength(), event->commitString());
        } else {
            Insert(event->commitString());
        }
    }
    preedit_ = event->preeditString();
    // The preedit cursor sits at the preedit's end unless a Cursor attribute places it.
    preedit_cursor_ = int(preedit_.size());
    for (const QInputMethodEvent::Attribute& a : event->attributes())
        if (a.type == QInputMethodEvent::Cursor) preedit_cursor_ = a.start;
    field_.update();
}

QVariant LongTextEditor::InputMethodQuery(Qt::InputMethodQuery query) const {
    // CaretRect and CharacterRect change the slice cache and scroll, so the const query casts away
    // const to call them.
    auto& self = const_cast<LongTextEditor&>(*this);
    const QString& text = text_.Text();
    const qsizetype caret = text_.Caret();
    // Only a window of kSurrounding units on each side of the caret is offered, and positions are
    // counted from its start.
    const qsizetype from = std::max<qsizetype>(caret - kSurrounding, 0);
    const qsizetype to = std::min(caret + kSurrounding, text.size());
    switch (query) {
        case Qt::ImEnabled:
            return field_.isEnabled() && !field_.isReadOnly();
        case Qt::ImCursorRectangle:
            return self.CaretRect();
        case Qt::ImAnchorRectangle:
            return self.CharacterRect(text_.Anchor());
        case Qt::ImFont:
            return font_;
        case Qt::ImCursorPosition:
            return int(caret - from);
        case Qt::ImAnchorPosition:
            // An anchor outside the window is clamped to its nearer edge.
            return int(std::clamp(text_.Anchor(), from, to) - from);
        case Qt::ImAbsolutePosition:
            return int(caret);
        case Qt::ImSurroundingText:
            return text.mid(from, to - from);
        case Qt::ImTextBeforeCursor:
            return text.mid(from, caret - from);
        case Qt::ImTextAfterCursor:
            return text.mid(caret, to - caret);
        case Qt::ImCurrentSelection: {
            const qsizetype start = std::clamp(text_.SelectionStart(), from, to);
            const qsizetype end = std::clamp(text_.SelectionEnd(), from, to);
            return text.mid(start, end - start);
        }
        case Qt::ImMaximumTextLength:
            // An empty QVariant gives the input method no length limit.
            return QVariant();
        case Qt::ImReadOnly:
            return field_.isReadOnly();
        case Qt::ImHints:
            return int(field_.inputMethodHints());
        default:
            // Any other query goes straight to QWidget, past QLineEdit, whose own text is empty
            // while this editor holds the text.
            return field_.QWidget::inputMethodQuery(query);
    }
}

// QLineEdit selects the whole text when tabbed into, and drops the selection when the focus
// goes to another control.
void LongTextEditor::FocusIn(Qt::FocusReason reason) {
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason)
        SelectAll();
    blink_on_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The caret toggles every half flash period; a flash time of 0 leaves it on without blinking.
    if (flash > 0) blink_.start(flash / 2, &field_);
    field_.update();
}

void LongTextEditor::FocusOut(Qt::FocusReason reason) {
    // Losing the focus to a popup or another window keeps the selection; any other reason
    // collapses it at the caret.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        MoveCaret(text_.Caret(), false);
    blink_.stop();
    field_.update();
}

bool LongTextEditor::Timer(int id) {
    if (id != blink_.timerId()) return false;
    blink_on_ = !blink_on_;
    // Only the caret's rectangle is repainted at each blink.
    field_.update(CaretRect());
    return true;
}

}  // namespace calc87
