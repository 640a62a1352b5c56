#pragma once

#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

#include "ui/window/unit1.h"

class QLineEdit;
class QWindow;
class QPushButton;

namespace calc87::testing {

// A new main window, shown and active, as the program starts it.
std::unique_ptr<TForm1> ShowForm();

// A test class whose every test function gets a fresh main window.
class FormFixture : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TForm1> form_;

private Q_SLOTS:
    void init() { form_ = ShowForm(); }
    void cleanup() { form_.reset(); }
};

// A test class whose test functions share one main window and its field, with the decimal
// comma: for benchmarks, where a window per function would be timed too.
class SharedFormFixture : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TForm1> form_;
    QLineEdit* edit_ = nullptr;

private Q_SLOTS:
    void initTestCase();
};

QLineEdit* Edit1(const TForm1& form);
// The key with this caption (UTF-8).
QPushButton* Key(const TForm1& form, const char* caption);
// Keystrokes as the window system delivers them: to the focused control.
void TypeInWindow(QWidget* window, const char* ascii);
// A left click as the window system delivers it, so modality applies.
void ClickInWindow(QWidget* widget);
// `pattern` repeated up to exactly `size` characters.
QString Repeated(const QString& pattern, qsizetype size);

// The message a box shows, in its label or in its text area.
QString ShownText(const QMessageBox& box);

// What a message box showed, recorded just before its OK button was pressed.
struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    // Whether the text is in a scrolling text area rather than in the label.
    bool in_text_area = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    Qt::TextFormat text_format = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
    // The widget it is a child of, and the window its own window is transient for.
    const QWidget* parent = nullptr;
    const QWindow* transient_parent = nullptr;
    QRect frame;
    // The OK button in screen coordinates, whether it was visible and had the focus.
    QRect ok;
    bool ok_visible = false;
    bool ok_focused = false;
    // The available geometry of the box's screen.
    QRect screen;
};

// What `box` shows now.
SeenBox Seen(const QMessageBox& box);

// Runs `action`, which is expected to bring up a modal box (at once, or from the event loop
// soon after), and answers that box with OK from a polling timer (a zero-delay timer would
// fire before the box exists). `while_shown` runs while the box is up.
SeenBox AnswerBox(const std::function<void()>& action,
                  const std::function<void()>& while_shown = {});

}  // namespace calc87::testing
