#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWindow;

namespace calc87 {

// Reports each change of one X11 property of one of the program's top-level windows, while it
// exists, before Qt has taken the change in: whoever reads the window through Qt afterwards
// waits for the event loop's next turn. Nothing is reported on any other platform.
// The window manager writes the properties watched here, some time after the window asked
// for what they answer, and Qt 6.4 says nothing when they arrive:
// - WM_STATE, when it has taken a window's unmapping (Withdrawn) and its mapping (Normal) in;
// - _NET_FRAME_EXTENTS, the frame it has put around the window, which can come after the
//   window was mapped and placed, and then with no move or resize after it.
class X11PropertyWatch final : public QAbstractNativeEventFilter {
public:
    X11PropertyWatch(const char* property, std::function<void(QWindow*)> changed);
    ~X11PropertyWatch() override;
    X11PropertyWatch(const X11PropertyWatch&) = delete;
    X11PropertyWatch& operator=(const X11PropertyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    std::function<void(QWindow*)> changed_;
    quint32 property_ = 0;
};

}  // namespace calc87
