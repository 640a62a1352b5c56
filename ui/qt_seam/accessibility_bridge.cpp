/*
 * Looks up Qt's platform integration and forwards the event to its accessibility bridge; without
 * an integration or a bridge the event is dropped.
 */
#include "ui/qt_seam/accessibility_bridge.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "ui/qt_seam/qt_version.h"

namespace calc87 {

void PassToAccessibilityBridge(QAccessibleEvent* event) {
    const QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformAccessibility* bridge = integration ? integration->accessibility() : nullptr)
        bridge->notifyAccessibilityUpdate(event);
}

}  // namespace calc87
