#include "ui/platform_choice.h"

#include <QByteArray>
#include <QtGlobal>

namespace calc87 {

void ChoosePlatform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // Qt tries them in order: an X server that cannot be reached leaves Wayland.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
}

}  // namespace calc87
