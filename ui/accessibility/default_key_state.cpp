#include "ui/accessibility/default_key_state.h"

#include <QApplication>
#include <QPushButton>

#include "ui/qt_seam/atspi_state_event.h"

namespace calc87 {

namespace {

void ReportDefaultState(QWidget* widget) {
    auto* key = qobject_cast<QPushButton*>(widget);
    if (key != nullptr) SendStateChanged(*key, QStringLiteral("is-default"), key->isDefault());
}

}  // namespace

void ReportDefaultKeyChanges() {
    static const bool connected = [] {
        // After the focus events, so each key's default state is already the new one.
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
            ReportDefaultState(old);
            ReportDefaultState(now);
        });
        return true;
    }();
    (void)connected;
}

}  // namespace calc87
