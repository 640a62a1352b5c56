/*
 * Forwards the mapping straight to QPlatformWindow::setVisible on the window's handle.
 */
#include "ui/qt_seam/native_mapping.h"

#include <qpa/qplatformwindow.h>

#include <QWindow>

#include "ui/qt_seam/qt_version.h"

namespace calc87 {

void SetNativelyMapped(QWindow& window, bool mapped) { window.handle()->setVisible(mapped); }

}  // namespace calc87
