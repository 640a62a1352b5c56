#pragma once

#include <QString>
#include <cstdint>

namespace calc87 {

// The message-box styles in use: one OK button, without an icon or with the error icon.
inline constexpr std::int32_t kMbOk = 0x00;
inline constexpr std::int32_t kMbIconError = 0x10;
// The result for the OK button.
inline constexpr int kIdOk = 1;

// The application's modal message box: every other window ignores input while it is up,
// it is centred on the screen of the active window, and afterwards that window is active
// again with its focus back where it was. The text is shown as plain text, never as markup,
// because messages quote whatever was typed into the display.
int AppMessageBox(const QString& text, const QString& caption, std::int32_t flags);

}  // namespace calc87
