/*
 * Binds Ctrl+C in a message box to a shortcut that copies either the selection of a focused
 * plain-text area or a block built by BoxCopyText from the box's title, its message and its
 * buttons.
 */
#include "ui/boxes/box_copy.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QShortcut>

#include "ui/access_key_text.h"

namespace calc87 {

namespace {

QString BoxCopyText(const QMessageBox& box, const QString& text) {
    const QLatin1StringView rule("---------------------------\n");
    QString copy;
    // Only a size hint: the extra 64 covers the button row, and a longer row just makes the string
    // grow.
    copy.reserve(text.size() + 4 * rule.size() + box.windowTitle().size() + 64);
    copy += rule;
    copy += box.windowTitle();
    copy += u'\n';
    copy += rule;
    copy += text;
    copy += u'\n';
    copy += rule;
    for (const QAbstractButton* button : box.buttons()) {
        copy += WithoutAccessKeyMarkers(button->text());
        copy += QLatin1StringView("   ");
    }
    copy += u'\n';
    copy += rule;
    return copy;
}

}  // namespace

void CopyBoxOnCtrlC(QMessageBox& box, const QString& text) {
    auto* shortcut = new QShortcut(QKeySequence::Copy, &box);
    shortcut->setContext(Qt::WindowShortcut);
    // The box is the connection's context, so the handler goes with the box, and `text` is held by
    // value.
    QObject::connect(shortcut, &QShortcut::activated, &box, [&box, text] {
        auto* area = qobject_cast<QPlainTextEdit*>(box.focusWidget());
        if (area != nullptr && area->textCursor().hasSelection())
            area->copy();
        else
            QGuiApplication::clipboard()->setText(BoxCopyText(box, text));
    });
}

}  // namespace calc87
