/*
 * Interns the named property's atom at construction and, only on X11 and with that atom, installs
 * itself as an application-wide native event filter. The filter hands the program's top-level
 * window of each matching PropertyNotify to the callback.
 */
#include "ui/qt_seam/x11_property_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWindow>

#include "ui/qt_seam/qt_version.h"
#include "ui/qt_seam/x11_connection.h"

namespace calc87 {

X11PropertyWatch::X11PropertyWatch(const char* property, std::function<void(QWindow*)> changed)
    : changed_(std::move(changed)) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    property_ = X11Atom(connection, property);
    // A name that could not be interned leaves the filter uninstalled, so nothing is reported.
    if (property_ == XCB_ATOM_NONE) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11PropertyWatch::~X11PropertyWatch() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11PropertyWatch::nativeEventFilter(const QByteArray& event_type, void* message,
                                         qintptr* /*result*/) {
    if (event_type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking the high bit lets events that other clients sent through SendEvent match as well.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    if (property->atom != property_) return false;
    if (QWindow* window = TopLevelOf(property->window)) changed_(window);
    // The event always passes on to Qt.
    return false;
}

}  // namespace calc87
