#pragma once

namespace calc87 {

// Chooses Qt's window-system platform before the application object exists. A platform the
// user named (QT_QPA_PLATFORM, or -platform, which Qt ranks above it) is kept. Otherwise,
// where DISPLAY names an X server (XWayland, in a GNOME or KDE Wayland session), X11 comes
// first, because only there does the window open at its designed position; Wayland is the
// fallback, and Qt's own choice where no DISPLAY is set. Qt would otherwise take Wayland
// whenever WAYLAND_DISPLAY is set.
void ChoosePlatform();

}  // namespace calc87
