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
    LineEditInternals& control = internals_;
    QPainter painter(this);
    const QPalette pal = palette();

    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect r = style()
                        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                        .marginsRemoved(textMargins());
    painter.setClipRect(r);

    const QFontMetrics fm = fontMetrics();
    int vscroll = 0;
    switch (alignment() & Qt::AlignVertical_Mask) {
        case Qt::AlignBottom:
            vscroll = r.y() + r.height() - fm.height() - kVerticalMargin;
            break;
        case Qt::AlignTop:
            vscroll = r.y() + kVerticalMargin;
            break;
        default:
            vscroll = r.y() + (r.height() - fm.height() + 1) / 2;
            break;
    }
    const QRect line_rect(r.x() + kHorizontalMargin, vscroll, r.width() - 2 * kHorizontalMargin,
                          fm.height());

    const int cursor_x = qRound(control.CaretX());
    const int width_used = qRound(control.NaturalTextWidth()) + 1;
    int hscroll = control.HorizontalScroll();
    if (width_used <= line_rect.width()) {
        const Qt::Alignment va =
            QStyle::visualAlignment(control.TextDirection(), QFlag(alignment()));
        switch (va & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
            case Qt::AlignRight:
                hscroll = width_used - line_rect.width() + 1;
                break;
            case Qt::AlignHCenter:
                hscroll = (width_used - line_rect.width()) / 2;
                break;
            default:
                hscroll = 0;
                break;
        }
    } else if (cursor_x - hscroll >= line_rect.width()) {
        hscroll = cursor_x - line_rect.width() + 1;
    } else if (cursor_x - hscroll < 0 && hscroll < width_used) {
        hscroll = cursor_x;
    } else if (width_used - hscroll < line_rect.width()) {
        hscroll = width_used - line_rect.width() + 1;
    } else {
        hscroll = qMax(0, hscroll);
    }
    control.SetScroll(hscroll, vscroll);
    const QPoint top_left = line_rect.topLeft() - QPoint(hscroll, control.Ascent() - fm.ascent());

    painter.setPen(pal.text().color());
    int flags = LineEditInternals::kDrawText;
    const bool editable = control.CaretShown() && !isReadOnly();
    if (hasSelectedText() || (editable && !inputMask().isEmpty())) {
        flags |= LineEditInternals::kDrawSelections;
        if (control.Palette() != pal ||
            control.Palette().currentColorGroup() != pal.currentColorGroup())
            control.SetPalette(pal);
    }
    if (editable && inputMask().isEmpty()) flags |= LineEditInternals::kDrawCursor;
    control.SetCursorWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel));

    const QTextLayout* layout = &control.TextLayout();
    // A selection is drawn here too; an input mask's marker is not.
    const bool in_view_only =
        (!(flags & LineEditInternals::kDrawSelections) || hasSelectedText()) && !may_be_bidi_ &&
        layout->preeditAreaText().isEmpty() && layout->formats().isEmpty();
    if (!in_view_only) {
        control.Draw(painter, top_left, r, flags);
        return;
    }
    // A glyph may reach a whole glyph width past its cell.
    const QTextLine line = layout->lineAt(0);
    const int from = line.xToCursor(r.left() - top_left.x() - fm.maxWidth());
    const int to = line.xToCursor(r.right() - top_left.x() + fm.maxWidth());
    const QList<QGlyphRun> runs = line.glyphRuns(from, to - from);
    const auto draw_runs = [&] {
        for (const QGlyphRun& run : runs) painter.drawGlyphRun(top_left, run);
    };
    if (flags & LineEditInternals::kDrawSelections) {
        // As QTextLayout draws a selection: its background, the text over it in the highlighted
        // colour clipped to it, then the text around it.
        const qreal start = line.cursorToX(selectionStart());
        const qreal end = line.cursorToX(selectionEnd());
        QPainterPath selected;
        selected.setFillRule(Qt::WindingFill);
        // Qt rounds the selection out to whole pixels.
        const QRectF span(top_left.x() + start, top_left.y() + line.y(), end - start,
                          line.height());
        selected.addRect(QRectF(r) & QRectF(span.toAlignedRect()));
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(control.Palette().brush(QPalette::Highlight));
        painter.drawPath(selected);
        painter.restore();

        painter.save();
        painter.setClipPath(selected, Qt::IntersectClip);
        painter.setPen(control.Palette().brush(QPalette::HighlightedText).color());
        draw_runs();
        painter.restore();

        constexpr qreal kFar = INT_MAX / 256;
        QRectF around = layout->boundingRect().translated(top_left);
        around.setRight(kFar);
        QPainterPath unselected;
        unselected.addRect(around & QRectF(r));
        painter.save();
        painter.setClipPath(unselected - selected, Qt::IntersectClip);
        draw_runs();
        painter.restore();
    } else {
        draw_runs();
    }
    if (flags & LineEditInternals::kDrawCursor)
        control.Draw(painter, top_left, r, LineEditInternals::kDrawCursor);
}

}  // namespace calc87
