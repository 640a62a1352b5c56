#include "ui/boxes/app_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <algorithm>
#include <limits>

#include "ui/boxes/box_copy.h"
#include "ui/boxes/box_in_front.h"
#include "ui/boxes/centred_on_screen.h"
#include "ui/boxes/message_text_view.h"
#include "ui/qt_seam/message_box_text.h"

namespace calc87 {

namespace {

constexpr std::int32_t kMbIconMask = 0xF0;

// Longer texts are never measured for the label: they cannot fit, and measuring megabytes
// takes seconds.
constexpr qsizetype kLabelMaxChars = 4000;
// QMessageBox wraps a long label at 500 px or half the screen, whichever is less; its icon
// and margins take less than 100 px of that.
constexpr int kLabelWrapWidth = 500;
constexpr int kLabelDecoration = 100;
// Room the box needs beside its text: title bar, frame, margins, the OK button.
constexpr int kBoxChrome = 200;
// The text area of a long message: as wide as a wrapped label, at most this share of the
// screen's height.
constexpr int kTextAreaWidth = 480;
constexpr double kTextAreaHeightShare = 0.6;

int LabelWidth(const QRect& area) {
    return std::min(kLabelWrapWidth, area.width() / 2) - kLabelDecoration;
}

// Whether the box's word-wrapped label would show the whole text on the screen: no word is
// wider than the label, and the lines are not taller than the screen allows.
bool FitsInLabel(const QString& text, const QFont& font, const QRect& area) {
    if (text.size() > kLabelMaxChars) return false;
    const int width = LabelWidth(area);
    const QRect needed = QFontMetrics(font).boundingRect(
        QRect(0, 0, width, std::numeric_limits<int>::max() / 2), Qt::TextWordWrap, text);
    return needed.width() <= width && needed.height() <= area.height() - kBoxChrome;
}

// Puts the text into a scrolling view where the label was, sized to fit on the screen.
void ShowInTextArea(QMessageBox& box, const QString& text, const QRect& area) {
    // The box sizes itself from its minimum when shown.
    auto* view = new MessageTextView(text, &box);
    view->setObjectName(QStringLiteral("MessageText"));
    view->setAccessibleName(QCoreApplication::translate("calc87::AppMessageBox", "message text"));
    const int width = std::min(kTextAreaWidth, area.width() - kBoxChrome);
    const int inside = 2 * view->frameWidth() + 2 * qRound(view->document()->documentMargin());
    const int line = view->fontMetrics().lineSpacing();
    int height = int(area.height() * kTextAreaHeightShare);
    if (text.size() <= kLabelMaxChars) {
        const QRect needed = view->fontMetrics().boundingRect(
            QRect(0, 0, width - inside, std::numeric_limits<int>::max() / 2), Qt::TextWrapAnywhere,
            text);
        // Word wrap takes a line or two more than wrapping anywhere.
        height = std::min(height, needed.height() + inside + 2 * line);
    }
    view->setMinimumSize(width, std::max(height, 4 * line));
    if (!PutInPlaceOfText(box, *view)) {
        delete view;
        box.setText(text);
    }
}

}  // namespace

int AppMessageBox(const QString& text, const QString& caption, std::int32_t flags, QWidget* owner,
                  const SpokenBox& spoken) {
    // The owner whether or not it is active: with no seat, or a key pressed through a screen
    // reader, no window may be.
    const QPointer<QWidget> active =
        owner != nullptr ? owner->window() : QApplication::activeWindow();
    const QPointer<QWidget> focus = active && QApplication::activeWindow() != active
                                        ? active->focusWidget()
                                        : QApplication::focusWidget();
    QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();

    const QMessageBox::Icon icon =
        (flags & kMbIconMask) == kMbIconError ? QMessageBox::Critical : QMessageBox::NoIcon;
    // A child of its owner: transient for it on X11, its toplevel's child on Wayland,
    // so that window managers keep it above that window. On the heap, as the parent could take
    // it along.
    const QPointer<QMessageBox> box =
        new QMessageBox(icon, caption, QString(), QMessageBox::Ok, active.data());
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    if (FitsInLabel(text, box->font(), area))
        box->setText(text);
    else
        ShowInTextArea(*box, text, area);
    box->setDefaultButton(QMessageBox::Ok);
    CopyBoxOnCtrlC(*box, text);
    if (!spoken.caption.isEmpty()) box->setAccessibleName(spoken.caption);
    if (!spoken.text.isEmpty()) NameShownText(*box, spoken.text);

    // Shown and waited for here rather than by exec(), whose loop would end when the box is
    // hidden to bring it to the front again.
    {
        // Qt would centre it on its parent, and guesses at a frame that may not be there.
        CentredOnScreen centred(*box, area);
        BoxInFront in_front(*box);
        // Before the box is hidden: the button's click hides it.
        QObject::connect(box, &QMessageBox::buttonClicked, &in_front, &BoxInFront::Release);
        QEventLoop closed;
        QObject::connect(box, &QDialog::finished, &closed, &QEventLoop::quit);
        QObject::connect(box, &QObject::destroyed, &closed, &QEventLoop::quit);
        box->show();
        closed.exec(QEventLoop::DialogExec);
    }
    delete box.data();

    // Without a window manager no window is active once the box has gone.
    if (active) active->activateWindow();
    if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
    return kIdOk;
}

}  // namespace calc87
