#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWindow;

namespace calc87 {

// Reports each X11 focus arriving at one of the program's top-level windows, while it exists.
// Qt 6.4's xcb platform hands the focus that a window blocked by a modal box receives on to the
// box, and so never reports that the blocked window was activated (clicked, say); a window
// manager that does not keep the box in front (sway 1.7 on XWayland) leaves it behind.
// Still needed? Leave it out of BoxInFront and run `ctest -R ui.wayland_end_to_end`: its X11
// half clicks the main window while a box is up and waits for the box in front with the focus.
class X11FocusWatch final : public QAbstractNativeEventFilter {
public:
    explicit X11FocusWatch(std::function<void(QWindow*)> arrived);
    ~X11FocusWatch() override;
    X11FocusWatch(const X11FocusWatch&) = delete;
    X11FocusWatch& operator=(const X11FocusWatch&) = delete;

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    std::function<void(QWindow*)> arrived_;
};

}  // namespace calc87
