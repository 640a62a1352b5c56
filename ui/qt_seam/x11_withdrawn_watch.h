#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWindow;

namespace calc87 {

// Reports each change the window manager makes to the ICCCM state (WM_STATE) of one of the
// program's top-level X11 windows, while it exists. A window manager writes it when it has
// taken a window's unmapping in (Withdrawn) and its mapping (Normal): sway's and phoc's
// XWayland do, and a box unmapped there to be mapped again on top may be mapped again from
// then on, rather than after a fixed wait.
// Still needed? As long as BoxInFront unmaps a box (ui/qt_seam/native_mapping.h). Without it
// a box there stays away for BoxInFront's fallback wait: docs/performance.md ("In the
// window") has the command that shows how long.
class X11WithdrawnWatch final : public QAbstractNativeEventFilter {
public:
    explicit X11WithdrawnWatch(std::function<void(QWindow*)> changed);
    ~X11WithdrawnWatch() override;
    X11WithdrawnWatch(const X11WithdrawnWatch&) = delete;
    X11WithdrawnWatch& operator=(const X11WithdrawnWatch&) = delete;

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    std::function<void(QWindow*)> changed_;
    quint32 wm_state_ = 0;
};

}  // namespace calc87
