#include "ui/qt_seam/x11_connection.h"

#include <QGuiApplication>
#include <QWindow>

#include "ui/qt_seam/qt_version.h"

namespace calc87 {

// Offscreen may offer the X11 interface too, with no connection or one it does not use.
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

QWindow* TopLevelOf(quint32 x_window) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle() != nullptr && window->winId() == x_window) return window;
    return nullptr;
}

}  // namespace calc87
