#pragma once

namespace calc87 {

// Installs the accessible interfaces the window's own controls need where Qt's fall short for
// a screen reader: the display's notification, the entry field's text, the menu bar's menus, the
// message boxes' roles.
// Once is enough; later calls do nothing.
void InstallAccessibility();

}  // namespace calc87
