#include "ui/qt_seam/line_edit_internals.h"

#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>

#include <QLineEdit>

#include "ui/qt_seam/qt_version.h"

namespace calc87 {

static_assert(int(LineEditInternals::kDrawText) == int(QWidgetLineControl::DrawText) &&
              int(LineEditInternals::kDrawSelections) == int(QWidgetLineControl::DrawSelections) &&
              int(LineEditInternals::kDrawCursor) == int(QWidgetLineControl::DrawCursor));

LineEditInternals::LineEditInternals(const QLineEdit& edit)
    : d_(static_cast<QLineEditPrivate*>(QObjectPrivate::get(const_cast<QLineEdit*>(&edit)))) {}

Qt::LayoutDirection LineEditInternals::TextDirection() const {
    return d_->control->layoutDirection();
}

void LineEditInternals::SetTextDirection(Qt::LayoutDirection direction) {
    d_->control->setLayoutDirection(direction);
}

qreal LineEditInternals::CaretX() const { return d_->control->cursorToX(); }

qreal LineEditInternals::XOf(int position) const { return d_->control->cursorToX(position); }

qreal LineEditInternals::NaturalTextWidth() const { return d_->control->naturalTextWidth(); }

int LineEditInternals::Ascent() const { return d_->control->ascent(); }

const QTextLayout& LineEditInternals::TextLayout() const { return *d_->control->textLayout(); }

int LineEditInternals::HorizontalScroll() const { return d_->hscroll; }

void LineEditInternals::SetScroll(int horizontal, int vertical) {
    d_->hscroll = horizontal;
    d_->vscroll = vertical;
}

bool LineEditInternals::CaretShown() const { return d_->cursorVisible; }

const QPalette& LineEditInternals::Palette() const { return d_->control->palette(); }

void LineEditInternals::SetPalette(const QPalette& palette) { d_->control->setPalette(palette); }

void LineEditInternals::SetCursorWidth(int width) { d_->control->setCursorWidth(width); }

void LineEditInternals::Draw(QPainter& painter, QPoint offset, QRect clip, int parts) {
    d_->control->draw(&painter, offset, clip, parts);
}

}  // namespace calc87
