#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>

class QWindow;
struct xcb_connection_t;

namespace calc87 {

// Keeps Qt's idea of where each top-level window is on an X server in step with where the
// window manager's frame has put it. A window manager that puts its frame around a window and
// moves that frame without telling the window (weston 10's XWayland sends no ConfigureNotify,
// real or synthetic) leaves Qt 6.4's xcb platform with the position the window asked for: a
// window that moved itself to 192,129 under weston is at 198,156, inside weston's 6 px border
// and 27 px title bar, and every menu and popup Qt places from it opens that far up and left,
// over the title bar. The frame window's own ConfigureNotify says when it moved; the X server
// says where the window now is.
// Still needed? Leave it out of Application and run `ctest -R ui.weston_end_to_end`: it opens
// the menus under weston's XWayland and checks that each comes up under its title.
class X11FramePosition final : public QAbstractNativeEventFilter {
public:
    X11FramePosition();
    ~X11FramePosition() override;
    X11FramePosition(const X11FramePosition&) = delete;
    X11FramePosition& operator=(const X11FramePosition&) = delete;

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    xcb_connection_t* connection_;
    // The window manager's frame windows, each with the X window of ours inside it.
    QHash<quint32, quint32> frames_;
};

// Whether the window manager reports the frame it puts around `window`. On X11 only
// _NET_FRAME_EXTENTS does: without it (no window manager, or weston's XWayland) Qt 6.4 takes
// the margins from the window it finds the window reparented into, which under weston holds
// an invisible 32 px shadow as well. Elsewhere Qt knows the frame (on Wayland, its own).
bool FrameReported(const QWindow& window);

}  // namespace calc87
