#include "ui/boxes/centred_on_screen.h"

#include <QEvent>
#include <QWindow>

namespace calc87 {

CentredOnScreen::CentredOnScreen(QWidget& box, const QRect& area)
    : box_(&box), area_(area), frame_extents_("_NET_FRAME_EXTENTS", [this](QWindow* window) {
          if (box_ != nullptr && window == box_->windowHandle()) CentreSoon();
      }) {
    box.installEventFilter(this);
}

bool CentredOnScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        CentreSoon();
    return false;
}

// From the event loop: once the window exists, and once Qt has taken in what changed.
void CentredOnScreen::CentreSoon() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &CentredOnScreen::Centre, Qt::QueuedConnection);
}

// Through the box's window, whose frame is the window system's latest: the widget's own idea
// of its frame is brought up to date only when it moves or is resized.
void CentredOnScreen::Centre() {
    pending_ = false;
    if (box_ == nullptr || !box_->isVisible()) return;
    QWindow* window = box_->windowHandle();
    if (window == nullptr) return;
    const QRect frame = window->frameGeometry();
    window->setFramePosition({area_.x() + (area_.width() - frame.width()) / 2,
                              area_.y() + (area_.height() - frame.height()) / 2});
}

}  // namespace calc87
