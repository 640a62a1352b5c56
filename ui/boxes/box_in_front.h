#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "ui/qt_seam/x11_focus_watch.h"
#include "ui/qt_seam/x11_property_watch.h"

namespace calc87 {

// Keeps a modal box in front of the windows it blocks while it is shown. When one of them is
// activated (clicked, say), the box is raised and asked to be activated. Where the window
// system does not give it the focus for that (sway only marks it urgent, on Wayland and on X
// alike), the box's window is unmapped and, as soon as the window system has taken that in,
// mapped again, which puts it on top with the focus. To Qt the box stays shown throughout: it
// still blocks the other windows, and whoever waits for it goes on waiting.
class BoxInFront final : public QObject {
    Q_OBJECT

public:
    explicit BoxInFront(QWidget& box);
    ~BoxInFront() override;
    BoxInFront(const BoxInFront&) = delete;
    BoxInFront& operator=(const BoxInFront&) = delete;

    // The box is about to go: the windows it blocks may take the focus again, so that the
    // window manager gives it back to one of them when the box is unmapped.
    void Release();

private:
    void FocusArrived(QWindow* window);
    void BlockedWindowActivated();
    void ActivationAnswered();
    void MapAgain();

    QPointer<QWidget> box_;
    // KWin: the windows the box blocks, made to refuse the focus while it is up.
    QList<QPointer<QWindow>> refusing_focus_;
    // A blocked window has the focus, and the box has been asked for it.
    bool waiting_ = false;
    // The box's window is unmapped, until the window system has taken that in.
    bool unmapped_ = false;
    // The box's window was mapped again and has not had the focus yet.
    bool remapped_ = false;
    QTimer activation_wait_;
    QTimer unmapped_wait_;
    QTimer remapped_wait_;
    // X11: the focus arriving at a blocked window, which Qt does not report.
    X11FocusWatch x11_focus_;
    // X11: the window manager has seen the box unmapped (WM_STATE), so that it is mapped again
    // from then on rather than after a fixed wait.
    // Still needed? As long as the box is unmapped (ui/qt_seam/native_mapping.h). Without it
    // a box there stays away for the fallback wait: docs/performance.md ("In the window") has
    // the command that shows how long.
    X11PropertyWatch x11_withdrawn_;
};

}  // namespace calc87
