#pragma once

#include <QByteArray>
#include <QtGlobal>

class QWindow;
struct xcb_connection_t;

namespace calc87 {

// Qt's own connection to the X server on the xcb platform; null on any other.
xcb_connection_t* X11Connection();

// The atom of `name` on `connection`, interned once per name; XCB_ATOM_NONE on failure.
quint32 X11Atom(xcb_connection_t* connection, const char* name);

// The name the running window manager gives itself (_NET_SUPPORTING_WM_CHECK's _NET_WM_NAME),
// empty without one or off X11.
QByteArray X11WindowManagerName();

// The program's top-level window whose X window this is, or null.
QWindow* TopLevelOf(quint32 x_window);

}  // namespace calc87
