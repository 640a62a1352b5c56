/*
 * Installs itself as an application-wide native event filter for its lifetime, picks FocusIn
 * events out of the xcb stream, and passes the program's top-level window that got the focus to
 * the callback.
 */
#include "ui/qt_seam/x11_focus_watch.h"

#include <xcb/xproto.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include "ui/qt_seam/qt_version.h"
#include "ui/qt_seam/x11_connection.h"

namespace calc87 {

X11FocusWatch::X11FocusWatch(std::function<void(QWindow*)> arrived) : arrived_(std::move(arrived)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11FocusWatch::~X11FocusWatch() { QCoreApplication::instance()->removeNativeEventFilter(this); }

bool X11FocusWatch::nativeEventFilter(const QByteArray& event_type, void* message,
                                      qintptr* /*result*/) {
    if (event_type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking the high bit also lets FocusIn events that other clients sent through SendEvent
    // match.
    if ((event->response_type & ~0x80) != XCB_FOCUS_IN) return false;
    const auto* focus_in = static_cast<const xcb_focus_in_event_t*>(message);
    // As Qt itself does: the focus of the window under the pointer is no window's focus.
    if (focus_in->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
    if (QWindow* window = TopLevelOf(focus_in->event)) arrived_(window);
    // The event is never consumed, so Qt still handles the focus as usual.
    return false;
}

}  // namespace calc87
