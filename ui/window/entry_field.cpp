#include "ui/window/entry_field.h"

#include <QApplication>
#include <QEvent>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <algorithm>
#include <climits>

namespace calc87 {

namespace {

// QLineEdit's own margins around the text line (not exported by Qt).
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// Hebrew is the first right-to-left block; below it every character runs left to right.
// Surrogates count too, which only costs the faster paths.
bool MayHoldRightToLeft(QStringView text) {
    constexpr char16_t kFirstRightToLeft = 0x0590;
    constexpr qsizetype kChunk = 4096;
    const char16_t* chars = text.utf16();
    for (qsizetype start = 0; start < text.size(); start += kChunk) {
        const qsizetype end = std::min(text.size(), start + kChunk);
        char16_t top = 0;
        for (qsizetype i = start; i < end; ++i) top = std::max(top, chars[i]);
        if (top >= kFirstRightToLeft) return true;
    }
    return false;
}

}  // namespace

EntryField::EntryField(QWidget* parent) : QLineEdit(parent), internals_(*this) {
    connect(this, &QLineEdit::textChanged, this, &EntryField::FitLayout);
}

void EntryField::SetWholeText(const QString& text) {
    // Each switch lays the current text out again: before setText() that is the old text,
    // cheap when it is short; a text that becomes short switches after, in FitLayout().
    if (text.size() >= kLongText && this->text().size() < kLongText) FitLayout(text);
    setText(text);
}

void EntryField::FitLayout(const QString& text) {
    const bool long_text = text.size() >= kLongText;
    may_be_bidi_ = long_text && MayHoldRightToLeft(text);
    // Unshaped first: each switch lays the text out again, and the plain layout is the cheap one.
    FitShaping(long_text);
    FitDirection(long_text && !may_be_bidi_);
}

void EntryField::FitShaping(bool plain) {
    QFont current = font();
    const bool is_plain = current.styleStrategy() & QFont::PreferNoShaping;
    if (plain == is_plain) return;
    const int others = current.styleStrategy() & ~QFont::PreferNoShaping;
    current.setStyleStrategy(
        QFont::StyleStrategy(plain ? others | QFont::PreferNoShaping : others));
    setFont(current);
}

// A text with no right-to-left character runs left to right, which is what Qt would find.
void EntryField::FitDirection(bool left_to_right) {
    if (left_to_right == direction_stated_) return;
    direction_stated_ = left_to_right;
    internals_.SetTextDirection(left_to_right ? Qt::LeftToRight : Qt::LayoutDirectionAuto);
}

void EntryField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // A font set from outside comes without the long-text layout.
    if (event->type() == QEvent::FontChange) FitShaping(text().size() >= kLongText);
}

// Selecting the whole text when tabbed into is QLineEdit's, within the focus change.
void EntryField::focusInEvent(QFocusEvent* event) {
    taking_focus_ = true;
    QLineEdit::focusInEvent(event);
    taking_focus_ = false;
}

void EntryField::paintEvent(QPaintEvent* event) {
    if (PaintsItself())
        PaintLongText();
    else
        QLineEdit::paintEvent(event);
}

// Only the plain case is painted here; style sheets and side widgets shift the text in ways
// only QLineEdit knows.
bool EntryField::PaintsItself() const {
    return text().size() >= kLongText && styleSheet().isEmpty() && qApp->styleSheet().isEmpty() &&
           actions().isEmpty() && !isClearButtonEnabled();
}

// QLineEdit's paint, with the text line's height taken from the font rather than from
// measuring the whole text, and the text drawn as far as it is in view.
void EntryField::PaintLongText() {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    painter.setClipRect(contents);
    const QPoint origin = ScrollLine(contents);

    const QPalette pal = palette();
    painter.setPen(pal.text().color());
    int parts = LineEditInternals::kDrawText;
    if (hasSelectedText()) {
        parts |= LineEditInternals::kDrawSelections;
        const QPalette& drawn_with = internals_.Palette();
        if (drawn_with != pal || drawn_with.currentColorGroup() != pal.currentColorGroup())
            internals_.SetPalette(pal);
    }
    const bool caret = internals_.CaretShown() && !isReadOnly();
    if (caret) parts |= LineEditInternals::kDrawCursor;
    internals_.SetCursorWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel));

    const QTextLayout& layout = internals_.TextLayout();
    if (may_be_bidi_ || !layout.preeditAreaText().isEmpty() || !layout.formats().isEmpty()) {
        internals_.Draw(painter, origin, contents, parts);
        return;
    }
    PaintGlyphsInView(painter, origin, contents);
    if (caret) internals_.Draw(painter, origin, contents, LineEditInternals::kDrawCursor);
}

// Scrolls the text line as QLineEdit does, vertically by the alignment and horizontally to keep
// the caret in view; gives where the line's text starts.
QPoint EntryField::ScrollLine(const QRect& contents) {
    const QFontMetrics fm = fontMetrics();
    int top = 0;
    switch (alignment() & Qt::AlignVertical_Mask) {
        case Qt::AlignBottom:
            top = contents.y() + contents.height() - fm.height() - kVerticalMargin;
            break;
        case Qt::AlignTop:
            top = contents.y() + kVerticalMargin;
            break;
        default:
            top = contents.y() + (contents.height() - fm.height() + 1) / 2;
            break;
    }
    const QRect line(contents.x() + kHorizontalMargin, top,
                     contents.width() - 2 * kHorizontalMargin, fm.height());
    const int scroll = HorizontalScroll(line.width());
    internals_.SetScroll(scroll, top);
    return line.topLeft() - QPoint(scroll, internals_.Ascent() - fm.ascent());
}

int EntryField::HorizontalScroll(int line_width) const {
    const int caret_x = qRound(internals_.CaretX());
    const int width_used = qRound(internals_.NaturalTextWidth()) + 1;
    const int scroll = internals_.HorizontalScroll();
    if (width_used <= line_width) {
        const Qt::Alignment visual =
            QStyle::visualAlignment(internals_.TextDirection(), QFlag(alignment()));
        switch (visual & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
            case Qt::AlignRight:
                return width_used - line_width + 1;
            case Qt::AlignHCenter:
                return (width_used - line_width) / 2;
            default:
                return 0;
        }
    }
    if (caret_x - scroll >= line_width) return caret_x - line_width + 1;
    if (caret_x - scroll < 0 && scroll < width_used) return caret_x;
    if (width_used - scroll < line_width) return width_used - line_width + 1;
    return qMax(0, scroll);
}

// The glyphs that reach into `clip`, with the selection drawn as QTextLayout draws it.
void EntryField::PaintGlyphsInView(QPainter& painter, QPoint origin, const QRect& clip) {
    const QTextLayout& layout = internals_.TextLayout();
    const QTextLine line = layout.lineAt(0);
    // A glyph may reach a whole glyph width past its cell.
    const int reach = fontMetrics().maxWidth();
    const int from = line.xToCursor(clip.left() - origin.x() - reach);
    const int to = line.xToCursor(clip.right() - origin.x() + reach);
    const QList<QGlyphRun> runs = line.glyphRuns(from, to - from);
    const auto draw_runs = [&] {
        for (const QGlyphRun& run : runs) painter.drawGlyphRun(origin, run);
    };
    if (!hasSelectedText()) {
        draw_runs();
        return;
    }

    // Its background, the text over it in the highlighted colour clipped to it, then the text
    // around it.
    const qreal start = line.cursorToX(selectionStart());
    const qreal end = line.cursorToX(selectionEnd());
    QPainterPath selected;
    selected.setFillRule(Qt::WindingFill);
    // Qt rounds the selection out to whole pixels.
    const QRectF span(origin.x() + start, origin.y() + line.y(), end - start, line.height());
    selected.addRect(QRectF(clip) & QRectF(span.toAlignedRect()));
    const QPalette& colours = internals_.Palette();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.brush(QPalette::Highlight));
    painter.drawPath(selected);
    painter.restore();

    painter.save();
    painter.setClipPath(selected, Qt::IntersectClip);
    painter.setPen(colours.brush(QPalette::HighlightedText).color());
    draw_runs();
    painter.restore();

    constexpr qreal kFar = INT_MAX / 256;
    QRectF around = layout.boundingRect().translated(origin);
    around.setRight(kFar);
    QPainterPath unselected;
    unselected.addRect(around & QRectF(clip));
    painter.save();
    painter.setClipPath(unselected - selected, Qt::IntersectClip);
    draw_runs();
    painter.restore();
}

}  // namespace calc87
