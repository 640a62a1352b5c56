#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "ui/qt_seam/x11_property_watch.h"

namespace calc87 {

// Keeps a box centred on a screen area, its window manager's frame included, while it is shown.
// The frame comes some time after the box is mapped (seconds, on a loaded machine), and the
// box may still change its size when it has laid its text out; each of these places it again.
// The user may still move it: a move alone does not bring it back.
class CentredOnScreen final : public QObject {
    Q_OBJECT

public:
    CentredOnScreen(QWidget& box, const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CentreSoon();
    void Centre();

    QPointer<QWidget> box_;
    QRect area_;
    bool pending_ = false;
    // X11: the window manager's frame around the box, reported.
    X11PropertyWatch frame_extents_;
};

}  // namespace calc87
