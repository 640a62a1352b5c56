#include "ui/boxes/box_copy.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QShortcut>

namespace calc87 {

namespace {

// A button's caption as shown: "&&" is an ampersand, a single "&" marks the mnemonic.
QString WithoutMnemonic(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i == caption.size()) break;
        shown += caption[i];
    }
    return shown;
}

}  // namespace

QString BoxCopyText(const QMessageBox& box, const QString& text) {
    const QLatin1StringView rule("---------------------------\n");
    QString copy;
    copy.reserve(text.size() + 4 * rule.size() + box.windowTitle().size() + 64);
    copy += rule;
    copy += box.windowTitle();
    copy += u'\n';
    copy += rule;
    copy += text;
    copy += u'\n';
    copy += rule;
    for (const QAbstractButton* button : box.buttons()) {
        copy += WithoutMnemonic(button->text());
        copy += QLatin1StringView("   ");
    }
    copy += u'\n';
    copy += rule;
    return copy;
}

void CopyBoxOnCtrlC(QMessageBox& box, const QString& text) {
    auto* shortcut = new QShortcut(QKeySequence::Copy, &box);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &box, [&box, text] {
        auto* area = qobject_cast<QPlainTextEdit*>(box.focusWidget());
        if (area != nullptr && area->textCursor().hasSelection())
            area->copy();
        else
            QGuiApplication::clipboard()->setText(BoxCopyText(box, text));
    });
}

}  // namespace calc87
