#pragma once

class QWindow;

namespace calc87 {

// Maps or unmaps a window in the window system alone, through its platform window: to Qt it
// stays shown, so a modal box goes on blocking the other windows and whoever waits for it goes
// on waiting. Sway 1.7, on XWayland and on Wayland alike, only marks a window urgent when it
// asks for the focus, and a click on the window a box blocks brings that window to the front;
// a box mapped again is put on top with the focus. QWidget::hide() and show() would end the
// box's modality and its event loop.
// Still needed? Make BoxInFront::ActivationAnswered() return at once and run
// `ctest -R ui.wayland_end_to_end`: on both platforms it clicks the main window while a box is
// up and waits for the box in front with the focus.
// The window must have its platform window (QWindow::handle()).
void SetNativelyMapped(QWindow& window, bool mapped);

}  // namespace calc87
