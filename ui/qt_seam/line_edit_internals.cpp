/*
 * Takes QLineEdit's private data once, at construction, through QObjectPrivate::get, and asks its
 * line control for the x of any cursor position.
 */
#include "ui/qt_seam/line_edit_internals.h"

#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>

#include <QLineEdit>

#include "ui/qt_seam/qt_version.h"

namespace calc87 {

LineEditInternals::LineEditInternals(const QLineEdit& edit)
    : d_(static_cast<QLineEditPrivate*>(QObjectPrivate::get(const_cast<QLineEdit*>(&edit)))) {}

qreal LineEditInternals::XOf(int position) const { return d_->control->cursorToX(position); }

}  // namespace calc87
