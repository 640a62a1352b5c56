#include "ui/qt_seam/x11_connection.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "ui/qt_seam/qt_version.h"

namespace calc87 {

// Offscreen may offer the X11 interface too, with no connection or one it does not use.
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

quint32 X11Atom(xcb_connection_t* connection, const char* name) {
    // On the one thread that talks to the X server.
    static QHash<QByteArray, xcb_atom_t> interned;
    const QByteArray key(name);
    if (const auto found = interned.constFind(key); found != interned.constEnd()) return *found;
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, quint16(key.size()), key.constData()),
                              nullptr),
        &std::free);
    if (reply == nullptr) return XCB_ATOM_NONE;
    interned.insert(key, reply->atom);
    return reply->atom;
}

QWindow* TopLevelOf(quint32 x_window) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle() != nullptr && window->winId() == x_window) return window;
    return nullptr;
}

}  // namespace calc87
