#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace calc87 {

// The message-box styles in use: one OK button, without an icon or with the error icon.
inline constexpr std::int32_t kMbOk = 0x00;
inline constexpr std::int32_t kMbIconError = 0x10;
// The result for the OK button.
inline constexpr int kIdOk = 1;

// The application's modal message box: every other window ignores input while it is up,
// it is a child of `owner` (the window whose key or command asked for it; the active window
// when none is given) and centred on that window's screen, and afterwards the owner is active
// again with its focus back where it was. The text is shown as plain text, never as markup,
// because messages quote whatever was typed into the display.
// `spoken` names the box and its text for a screen reader, where given; otherwise it hears the
// caption and the text shown. A box without an icon is presented as information, one with the
// error icon as an alert.
struct SpokenBox {
    QString caption;
    QString text;
};
int AppMessageBox(const QString& text, const QString& caption, std::int32_t flags,
                  QWidget* owner = nullptr, const SpokenBox& spoken = {});

}  // namespace calc87
