/*
 * Wraps the xcb connection Qt already owns, on the xcb platform only. Atoms are interned through a
 * process-wide cache, the window manager's name is read through the EWMH check window, and X
 * window ids are mapped back to the program's top-level QWindows.
 */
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
    // A cached name skips the round trip to the server; only successful interning is cached, so a
    // name that failed is asked for again next time.
    if (const auto found = interned.constFind(key); found != interned.constEnd()) return *found;
    // Waits for the reply; only_if_exists is 0, so the server creates the atom if the name has
    // none yet.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, quint16(key.size()), key.constData()),
                              nullptr),
        &std::free);
    if (reply == nullptr) return XCB_ATOM_NONE;
    interned.insert(key, reply->atom);
    return reply->atom;
}

namespace {

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

PropertyReply Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                       xcb_atom_t type) {
    // Reads at most 256 32-bit units (1024 bytes) from offset 0 without deleting the property; a
    // longer value comes back cut short.
    return {
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr),
        &std::free};
}

}  // namespace

QByteArray X11WindowManagerName() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const PropertyReply supporting = Property(
        connection, root, X11Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // Needs at least one 32-bit window id; an absent or differently typed property fails these
    // checks and gives an empty name.
    if (supporting == nullptr || supporting->format != 32 ||
        xcb_get_property_value_length(supporting.get()) < 4)
        return {};
    const xcb_window_t wm =
        *static_cast<const xcb_window_t*>(xcb_get_property_value(supporting.get()));
    const PropertyReply name = Property(connection, wm, X11Atom(connection, "_NET_WM_NAME"),
                                        X11Atom(connection, "UTF8_STRING"));
    if (name == nullptr || name->format != 8) return {};
    return {static_cast<const char*>(xcb_get_property_value(name.get())),
            xcb_get_property_value_length(name.get())};
}

QWindow* TopLevelOf(quint32 x_window) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle() != nullptr && window->winId() == x_window) return window;
    return nullptr;
}

}  // namespace calc87
