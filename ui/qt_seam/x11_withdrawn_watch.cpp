/*
 * Interns WM_STATE directly at construction and, on X11 once that succeeds, filters the xcb event
 * stream for PropertyNotify on that atom. It calls back with the program's top-level window the
 * event names, and events always pass on to Qt.
 */
#include "ui/qt_seam/x11_withdrawn_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "ui/qt_seam/qt_version.h"
#include "ui/qt_seam/x11_connection.h"

namespace calc87 {

X11WithdrawnWatch::X11WithdrawnWatch(std::function<void(QWindow*)> changed)
    : changed_(std::move(changed)) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    static constexpr char kName[] = "WM_STATE";
    // sizeof kName - 1 leaves out the array's terminating NUL: sizeof is 9 bytes, so the 8
    // characters of the name are sent.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName),
                              nullptr),
        &std::free);
    // Without a reply wm_state_ stays 0 and no filter is installed.
    if (reply == nullptr) return;
    wm_state_ = reply->atom;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WithdrawnWatch::~X11WithdrawnWatch() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11WithdrawnWatch::nativeEventFilter(const QByteArray& event_type, void* message,
                                          qintptr* /*result*/) {
    if (event_type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit, set on events another client sent, is masked off so those match too.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    if (property->atom != wm_state_) return false;
    if (QWindow* window = TopLevelOf(property->window)) changed_(window);
    return false;
}

}  // namespace calc87
