#include "ui/app_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace calc87 {

namespace {

constexpr std::int32_t kMbIconMask = 0xF0;
// A window manager adds its frame some time after the box is mapped; by then it is known.
constexpr int kFrameKnownMs = 100;

}  // namespace

int AppMessageBox(const QString& text, const QString& caption, std::int32_t flags) {
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();

    QMessageBox box(
        (flags & kMbIconMask) == kMbIconError ? QMessageBox::Critical : QMessageBox::NoIcon,
        caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // Qt would centre it on its parent, and guesses at a frame that may not be there.
    const auto centre = [&box, screen] {
        const QRect area = screen->availableGeometry();
        const QRect frame = box.frameGeometry();
        box.move(area.x() + (area.width() - frame.width()) / 2,
                 area.y() + (area.height() - frame.height()) / 2);
    };
    QTimer::singleShot(0, &box, centre);
    QTimer::singleShot(kFrameKnownMs, &box, centre);
    box.exec();

    // Without a window manager no window is active once the box has gone.
    if (active) active->activateWindow();
    if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
    return kIdOk;
}

}  // namespace calc87
