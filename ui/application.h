#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>

#include "ui/qt_seam/x11_frame.h"

namespace calc87 {

// The application object. Every exception that leaves the handling of an event (a key's
// operation, a menu command) is shown in an error box, and the event loop goes on.
class Application final : public QApplication {
    Q_OBJECT

public:
    // Puts the C library's numeric locale back to "C" (QApplication switches it to the
    // user's) before any window exists.
    Application(int& argc, char** argv);

    // The caption of the error boxes, made once from the name the program was started under.
    const QString& Title() const { return title_; }

    // Creates the main window, shows it and runs the event loop until it closes. A failure
    // while creating the window is shown and gives exit code 1.
    int Run(const std::function<std::unique_ptr<QWidget>()>& create_main_form);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QString title_;
    // X11: menus and popups open where the window really is, inside a window manager's frame.
    X11FramePosition frame_position_;
};

// The error box's caption for an executable file name: cut at the first ".", everything
// after the first character in lower case. "CALC.EXE" -> "Calc", "my.calc.exe" -> "my".
QString ApplicationTitle(const QString& file_name);

// Shows an exception's message as the error display does: capture released, a closing
// period where the message needs one, the application title as caption, the error icon; the
// box is a child of `owner`, the window whose event failed (the active one when null).
void ShowException(const std::string& message, QWidget* owner = nullptr);

// The window an event for `receiver` belongs to: a widget's window, for a popup such as a menu
// the window it was opened from; null for what is no widget or widget window.
QWidget* WindowOf(QObject* receiver);

// A "." is added unless the last byte is "." or below (")", "'", ",", "-", " ", ...).
std::string WithClosingPeriod(std::string message);

}  // namespace calc87
