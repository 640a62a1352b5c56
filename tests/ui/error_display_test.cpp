// The error display and AppMessageBox: what a failing key shows, and what it leaves behind.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <stdexcept>
#include <utility>

#include "suites.h"
#include "test_support.h"
#include "ui/application.h"
#include "ui/boxes/app_message_box.h"
#include "ui/boxes/message_text_view.h"

namespace calc87::testing {
// How a failing key is pressed.
enum class PressedBy { kMouse, kSpace, kReturn };
// Where the focus is in a box whose text area is copied from.
enum class AreaFocus { kNone, kFocused, kSelection };
}  // namespace calc87::testing

Q_DECLARE_METATYPE(QMessageBox::Icon)
Q_DECLARE_METATYPE(calc87::testing::PressedBy)
Q_DECLARE_METATYPE(calc87::testing::AreaFocus)
Q_DECLARE_METATYPE(Qt::Key)

namespace calc87::testing {

namespace {

// Throws from its event handling, as a failing key's operation does.
class Thrower : public QObject {
public:
    explicit Thrower(bool standard) : standard_(standard) {}
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        if (standard_) throw std::runtime_error("thrown");
        throw 42;
    }

private:
    bool standard_;
};

// What Ctrl+C in a box gives: as the system's standard message box copies itself.
QString BoxCopy(const QString& caption, const QString& text) {
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + caption + u'\n' + rule + text + u'\n' + rule + QStringLiteral("OK   \n") + rule;
}

// `pattern` `count` times over.
QByteArray RepeatedBytes(const QByteArray& pattern, qsizetype count) {
    QByteArray bytes;
    bytes.reserve(pattern.size() * count);
    for (qsizetype i = 0; i < count; ++i) bytes += pattern;
    return bytes;
}

// The message of a failing key, as the field holding `display` gives it to the core.
QString ConversionMessage(const QByteArray& display) {
    return QStringLiteral("'%1' is not a valid floating point value.")
        .arg(QString::fromUtf8(display));
}

QPoint ScreenCentre() { return QGuiApplication::primaryScreen()->availableGeometry().center(); }

// The title of this test program: its name, whose first letter keeps its case.
const QString kTitle = QStringLiteral("calc87_ui_tests");

}  // namespace

class ErrorDisplayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void titleIsTheFileNameUpToItsFirstDot_data() {
        QTest::addColumn<QString>("file_name");
        QTest::addColumn<QString>("title");
        QTest::newRow("CALC.EXE") << "CALC.EXE"
                                  << "Calc";
        QTest::newRow("MyCalc.exe") << "MyCalc.exe"
                                    << "Mycalc";
        QTest::newRow("my.calc.exe") << "my.calc.exe"
                                     << "my";
        QTest::newRow("no extension, lower case") << "calc87"
                                                  << "calc87";
        QTest::newRow("Cyrillic") << QStringLiteral("КАЛЬКУЛЯТОР.bin")
                                  << QStringLiteral("Калькулятор");
        QTest::newRow("one letter") << "c.exe"
                                    << "c";
        QTest::newRow("leading dot") << ".calc"
                                     << "";
    }
    void titleIsTheFileNameUpToItsFirstDot() {
        QFETCH(QString, file_name);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(file_name), title);
    }

    void periodIsAddedAfterCharactersAboveTheDot_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Floating point overflow"
                                << "Floating point overflow.";
        QTest::newRow("digit") << "x5"
                               << "x5.";
        QTest::newRow("colon") << "x:"
                               << "x:.";
        QTest::newRow("slash, just above the dot") << "x/"
                                                   << "x/.";
        QTest::newRow("Cyrillic letter") << QStringLiteral("Ошибка") << QStringLiteral("Ошибка.");
        QTest::newRow("period") << "Done."
                                << "Done.";
        QTest::newRow("parenthesis") << "(x)"
                                     << "(x)";
        QTest::newRow("apostrophe") << "'x'"
                                    << "'x'";
        QTest::newRow("quotation mark") << "\"x\""
                                        << "\"x\"";
        QTest::newRow("exclamation mark") << "x!"
                                          << "x!";
        QTest::newRow("comma") << "x,"
                               << "x,";
        QTest::newRow("hyphen") << "x-"
                                << "x-";
        QTest::newRow("space") << "x "
                               << "x ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void periodIsAddedAfterCharactersAboveTheDot() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(WithClosingPeriod(message.toStdString())), shown);
    }

    void messageBoxShowsItsRequest_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::newRow("0: OK, no icon") << int(kMbOk) << QMessageBox::NoIcon;
        QTest::newRow("0x10: OK, error icon") << int(kMbIconError) << QMessageBox::Critical;
    }
    void messageBoxShowsItsRequest() {
        QFETCH(int, flags);
        QFETCH(QMessageBox::Icon, icon);
        int result = 0;
        const SeenBox box = AnswerBox([&] {
            result = AppMessageBox(QStringLiteral("<i>text</i>"), QStringLiteral("caption"), flags);
        });
        QVERIFY(box.seen);
        QCOMPARE(result, kIdOk);
        QCOMPARE(box.icon, icon);
        QCOMPARE(box.title, QStringLiteral("caption"));
        QCOMPARE(box.text, QStringLiteral("<i>text</i>"));
        QCOMPARE(box.text_format, Qt::PlainText);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QVERIFY2((box.frame.center() - ScreenCentre()).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                .arg(box.frame.x())
                                .arg(box.frame.y())
                                .arg(box.frame.width())
                                .arg(box.frame.height())));
    }

    // Each failing key shows its message with the period, and leaves everything as it was,
    // whether a click, Space or Return pressed it.
    void failingKeyShowsItsMessageAndKeepsItsState_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<PressedBy>("pressed_by");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("display_after");
        QTest::addColumn<int>("pending_divide");
        QTest::newRow("not a number") << "abc" << QStringList{"="} << PressedBy::kMouse
                                      << "'abc' is not a valid floating point value."
                                      << "abc" << 0;
        QTest::newRow("markup is shown as written")
            << "<b>x</b><img src=y>" << QStringList{"="} << PressedBy::kMouse
            << "'<b>x</b><img src=y>' is not a valid floating point value."
            << "<b>x</b><img src=y>" << 0;
        QTest::newRow("division by zero") << "1" << QStringList{"/", "0", "="} << PressedBy::kMouse
                                          << "Floating point division by zero."
                                          << "0" << 1;
        QTest::newRow("Space on a focused key") << "" << QStringList{"+"} << PressedBy::kSpace
                                                << "'' is not a valid floating point value."
                                                << "" << 0;
        QTest::newRow("Return on a focused key") << "" << QStringList{"+"} << PressedBy::kReturn
                                                 << "'' is not a valid floating point value."
                                                 << "" << 0;
    }
    void failingKeyShowsItsMessageAndKeepsItsState() {
        QFETCH(QString, display);
        QFETCH(QStringList, keys);
        QFETCH(PressedBy, pressed_by);
        QFETCH(QString, message);
        QFETCH(QString, display_after);
        QFETCH(int, pending_divide);
        const auto form = ShowForm();
        form->Set(display.toStdString());
        const QString failing = keys.takeLast();
        for (const QString& caption : keys)
            QTest::mouseClick(Key(*form, caption.toUtf8().constData()), Qt::LeftButton);
        QPushButton* key = Key(*form, failing.toUtf8().constData());
        QPushButton* other = Key(*form, "7");
        const auto press = [&] {
            if (pressed_by == PressedBy::kMouse) return ClickInWindow(key);
            key->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form->windowHandle(),
                            pressed_by == PressedBy::kSpace ? Qt::Key_Space : Qt::Key_Return);
        };
        QString display_while_shown;
        const SeenBox box = AnswerBox(press, [&] {
            display_while_shown = Edit1(*form)->text();
            ClickInWindow(other);  // the box blocks it
        });
        QVERIFY(box.seen);
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, kTitle);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(box.text_format, Qt::PlainText);
        // A child of the window it blocks, which window managers keep it above.
        QCOMPARE(box.parent, form.get());
        QCOMPARE(box.transient_parent, form->windowHandle());
        QCOMPARE(display_while_shown, display_after);
        QCOMPARE(Edit1(*form)->text(), display_after);
        QCOMPARE(form->Calculator().Registers().PendingDivide, pending_divide);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), key);
        QVERIFY(!key->isDown());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // The program carries on.
        QTest::mouseClick(Key(*form, "C"), Qt::LeftButton);
        QCOMPARE(form->Read(), "");
    }

    // The box belongs to the window whose key or menu command asked for it, whichever window
    // is active then, or none (a key pressed through a screen reader, a seat without a
    // keyboard); that window is active again afterwards, its focus back on the key.
    void boxBelongsToTheWindowOfTheFailingEvent_data() {
        QTest::addColumn<bool>("other_window_stays");
        QTest::addColumn<bool>("about");
        QTest::newRow("key, another window active") << true << false;
        QTest::newRow("key, no window active") << false << false;
        QTest::newRow("menu command, another window active") << true << true;
        QTest::newRow("menu command, no window active") << false << true;
    }
    void boxBelongsToTheWindowOfTheFailingEvent() {
        QFETCH(bool, other_window_stays);
        QFETCH(bool, about);
        const auto form = ShowForm();
        QPushButton* key = Key(*form, "=");
        key->setFocus(Qt::TabFocusReason);
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        if (!other_window_stays) {
            other.hide();
            QTRY_COMPARE(QApplication::activeWindow(), nullptr);
        }
        const SeenBox box = AnswerBox([&] {
            if (about)
                form->findChild<QAction*>(QStringLiteral("N3"))->trigger();
            else
                QTest::keyClick(key, Qt::Key_Space);  // to the key, wherever the focus is
        });
        QVERIFY(box.seen);
        QCOMPARE(box.icon, about ? QMessageBox::NoIcon : QMessageBox::Critical);
        QCOMPARE(box.parent, form.get());
        QCOMPARE(box.transient_parent, form->windowHandle());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), key);
    }

    // Whatever receives the failing event: a control, the window itself, a menu opened from it.
    void failingEventBelongsToItsWindow() {
        const auto form = ShowForm();
        auto* menu = form->findChild<QMenu*>(QStringLiteral("A1"));
        QVERIFY(menu != nullptr && menu->isWindow());
        QObject plain;
        const std::pair<QObject*, QWidget*> cases[] = {
            {Key(*form, "="), form.get()},
            {form.get(), form.get()},
            {form->windowHandle(), form.get()},
            {menu, form.get()},
            {&plain, nullptr},
            {qApp, nullptr},
        };
        for (const auto& [receiver, window] : cases) QCOMPARE(WindowOf(receiver), window);
    }

    // On some desktops a click on the window that a box blocks activates that window. The box
    // then takes the focus back, and Enter reaches it; the fault box and the About box alike.
    void activatingTheBlockedWindowGivesTheFocusBack_data() {
        QTest::addColumn<bool>("about");
        QTest::newRow("fault") << false;
        QTest::newRow("About") << true;
    }
    void activatingTheBlockedWindowGivesTheFocusBack() {
        QFETCH(bool, about);
        const auto form = ShowForm();
        QList<QWindow*> focus_windows;
        const QMetaObject::Connection record =
            QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged,
                             [&focus_windows](QWindow* window) { focus_windows << window; });
        QPointer<QMessageBox> box;
        bool seen = false, closed_by_key = false;
        int ticks = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!seen) {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                seen = box != nullptr;
                if (seen) form->windowHandle()->requestActivate();
                return;
            }
            // Closed: a slow machine can still tick before the command returns.
            if (box == nullptr) return;
            const qsizetype main_at = focus_windows.indexOf(form->windowHandle());
            if (main_at >= 0 && focus_windows.indexOf(box->windowHandle(), main_at) > main_at &&
                QGuiApplication::focusWindow() == box->windowHandle() && !closed_by_key) {
                closed_by_key = true;
                QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
            } else if (++ticks == 300) {
                closed_by_key = false;  // still up: close it so that the test goes on
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll.start(10);
        if (about)
            form->N3Click();
        else
            ClickInWindow(Key(*form, "="));
        QObject::disconnect(record);
        QVERIFY(seen);
        QVERIFY(focus_windows.contains(form->windowHandle()));
        QVERIFY(closed_by_key);
    }

    // Whatever the message's length or shape, the box stays on the screen, centred, with the
    // whole text and its OK button visible and focused. Short texts keep the label.
    void boxFitsTheScreenWithTheWholeMessage_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("in_text_area");
        QTest::newRow("one line") << QStringLiteral("Floating point overflow.") << false;
        QTest::newRow("a few wrapped lines") << Repeated(QStringLiteral("ab "), 300) << false;
        QTest::newRow("60 KB with spaces") << Repeated(QStringLiteral("ab "), 60'000) << true;
        QTest::newRow("1 MB with spaces") << Repeated(QStringLiteral("ab "), 1'000'000) << true;
        QTest::newRow("20 KB without a space") << Repeated(QStringLiteral("7"), 20'000) << true;
        QTest::newRow("one word wider than the label")
            << Repeated(QStringLiteral("x"), 200) << true;
        QTest::newRow("600 short lines") << Repeated(QStringLiteral("ab\n"), 1'800) << true;
    }
    void boxFitsTheScreenWithTheWholeMessage() {
        QFETCH(QString, message);
        QFETCH(bool, in_text_area);
        const auto form = ShowForm();
        const SeenBox box = AnswerBox([&] { AppMessageBox(message, kTitle, kMbIconError); });
        QVERIFY(box.seen);
        QVERIFY2(box.text == message, "the box does not show the whole message");
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.text_format, Qt::PlainText);
        const QString where = QStringLiteral("box %1,%2 %3x%4, OK %5,%6 on %7x%8")
                                  .arg(box.frame.x())
                                  .arg(box.frame.y())
                                  .arg(box.frame.width())
                                  .arg(box.frame.height())
                                  .arg(box.ok.x())
                                  .arg(box.ok.y())
                                  .arg(box.screen.width())
                                  .arg(box.screen.height());
        QVERIFY2(box.screen.contains(box.frame), qPrintable(where));
        QVERIFY2(box.frame.contains(box.ok) && box.ok_visible && box.ok_focused, qPrintable(where));
        QVERIFY2((box.frame.center() - box.screen.center()).manhattanLength() <= 1,
                 qPrintable(where));
        QCOMPARE(box.in_text_area, in_text_area);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), Edit1(*form));
    }

    // A box whose size changes once it is up (laid out again, say), at any time, is centred
    // again each time: here twice, the second time well after it was first placed.
    void boxIsCentredAgainWhenItsSizeChanges() {
        const auto form = ShowForm();
        const QRect screen = form->screen()->availableGeometry();
        struct Grown {
            QSize before;
            QRect frame;
        };
        QList<Grown> grown;
        const SeenBox box = AnswerBox(
            [] { AppMessageBox(QStringLiteral("Floating point overflow."), kTitle, kMbIconError); },
            [&] {
                auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QString text = shown->text();
                // Well after the box was shown and placed: no placement at showing covers it.
                QTest::qWait(300);
                for (int growth = 0; growth < 2; ++growth) {
                    // A longer text, as the box's own layout sizes it.
                    const QSize before = shown->windowHandle()->geometry().size();
                    text += QStringLiteral("\nFloating point overflow, once more and longer.");
                    shown->setText(text);
                    const QWindow* window = shown->windowHandle();
                    const auto centred = [&] {
                        return window->geometry().height() > before.height() &&
                               (window->frameGeometry().center() - screen.center())
                                       .manhattanLength() <= 1;
                    };
                    // The checks below say where it is if it never gets there.
                    (void)QTest::qWaitFor(centred, 10'000);
                    grown << Grown{before, window->frameGeometry()};
                }
            });
        QVERIFY(box.seen);
        QCOMPARE(grown.size(), 2);
        for (const Grown& step : grown) {
            QVERIFY(step.frame.height() > step.before.height());
            QVERIFY2((step.frame.center() - screen.center()).manhattanLength() <= 1,
                     qPrintable(QStringLiteral("%1x%2 at %3,%4")
                                    .arg(step.frame.width())
                                    .arg(step.frame.height())
                                    .arg(step.frame.x())
                                    .arg(step.frame.y())));
        }
    }

    // The keys that close a box close it whether the text is in the label or in the text
    // area, and also once the text area has the focus for selecting.
    void keysCloseTheBox_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("focus_text");
        const QString long_text = Repeated(QStringLiteral("ab "), 60'000);
        const QString short_text = QStringLiteral("Floating point overflow.");
        for (const auto& [name, key] : {std::pair{"Return", Qt::Key_Return},
                                        {"Enter", Qt::Key_Enter},
                                        {"Escape", Qt::Key_Escape},
                                        {"Space", Qt::Key_Space}}) {
            QTest::addRow("%s, label", name) << short_text << key << false;
            QTest::addRow("%s, text area", name) << long_text << key << false;
        }
        QTest::newRow("Return, text area focused") << long_text << Qt::Key_Return << true;
        QTest::newRow("Escape, text area focused") << long_text << Qt::Key_Escape << true;
    }
    void keysCloseTheBox() {
        QFETCH(QString, message);
        QFETCH(Qt::Key, key);
        QFETCH(bool, focus_text);
        bool closed_by_key = false;
        QTimer poll;
        int ticks = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || ++ticks < 3) return;
            if (ticks == 3) {
                if (focus_text) box->findChild<MessageTextView*>()->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(box->windowHandle(), key);
                closed_by_key = true;
            } else {
                closed_by_key = false;  // still up: close it so that the test goes on
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll.start(10);
        QCOMPARE(AppMessageBox(message, kTitle, kMbIconError), kIdOk);
        QVERIFY(closed_by_key);
    }

    // Copying from the text area gives the message's own characters, without the breaks the
    // view adds to lay it out in blocks.
    void textAreaCopiesTheMessageExactly_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("10 KB with spaces") << Repeated(QStringLiteral("ab "), 10'000);
        QTest::newRow("10 KB without a space") << Repeated(QStringLiteral("7"), 10'000);
        QTest::newRow("line ends of every kind")
            << Repeated(QStringLiteral("a\nb\r\nc\rd") + QChar::ParagraphSeparator, 3'000);
        QTest::newRow("pairs of surrogates") << Repeated(QStringLiteral("𝄞"), 10'000);
        QTest::newRow("short") << QStringLiteral("x");
    }
    void textAreaCopiesTheMessageExactly() {
        QFETCH(QString, message);
        MessageTextView view(message);
        view.selectAll();
        view.copy();
        QVERIFY(QGuiApplication::clipboard()->text() == message);
        // A selection that starts inside the first block and ends inside the last one.
        if (message.size() < 4) return;
        QTextCursor cursor = view.textCursor();
        cursor.setPosition(1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
        view.copy();
        QString inner = message.sliced(1);
        inner.chop(message.back().isLowSurrogate() ? 2 : 1);
        QVERIFY(QGuiApplication::clipboard()->text() == inner);
    }

    // Ctrl+C copies the whole box as the system's box copies itself, however long the message
    // and wherever it is shown; with a selection in the text area, that selection. The texts
    // go through the entry field and "=" up to just past the field's long-text length; the
    // 10 MB one is handed to the error display as the core's failure, as "=" would.
    void ctrlCCopiesTheWholeMessage_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("through_field");
        QTest::addColumn<AreaFocus>("area_focus");
        const QString past_field = Repeated(QStringLiteral("ab "), 10'001);
        QTest::newRow("short, in the label") << "abc" << true << AreaFocus::kNone;
        QTest::newRow("just past the label")
            << Repeated(QStringLiteral("ab "), 4'001) << true << AreaFocus::kNone;
        QTest::newRow("just past 10,000 characters") << past_field << true << AreaFocus::kNone;
        QTest::newRow("text area focused, nothing selected")
            << past_field << true << AreaFocus::kFocused;
        QTest::newRow("a selection in the text area")
            << past_field << true << AreaFocus::kSelection;
        QTest::newRow("1 MB of short words")
            << Repeated(QStringLiteral("ab "), 1'000'000) << false << AreaFocus::kNone;
        QTest::newRow("10 MB without a space")
            << Repeated(QStringLiteral("x"), 10'000'000) << false << AreaFocus::kNone;
    }
    void ctrlCCopiesTheWholeMessage() {
        QFETCH(QString, display);
        QFETCH(bool, through_field);
        QFETCH(AreaFocus, area_focus);
        const auto form = ShowForm();
        const QString message = ConversionMessage(display.toUtf8());
        QGuiApplication::clipboard()->clear();
        QString copied;
        QString selected;
        const SeenBox box = AnswerBox(
            [&] {
                if (!through_field) {
                    ShowException(message.chopped(1).toStdString(), form.get());
                    return;
                }
                form->Set(display.toStdString());
                ClickInWindow(Key(*form, "="));
            },
            [&] {
                auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (area_focus != AreaFocus::kNone) {
                    auto* area = shown->findChild<MessageTextView*>();
                    area->setFocus(Qt::MouseFocusReason);
                }
                if (area_focus == AreaFocus::kSelection) {
                    auto* area = shown->findChild<MessageTextView*>();
                    QTextCursor cursor = area->textCursor();
                    cursor.setPosition(4);
                    cursor.setPosition(9, QTextCursor::KeepAnchor);
                    area->setTextCursor(cursor);
                    selected = cursor.selectedText();
                }
                QTest::keyClick(shown->windowHandle(), Qt::Key_C, Qt::ControlModifier);
                copied = QGuiApplication::clipboard()->text();
            });
        QVERIFY(box.seen);
        QVERIFY2(box.text == message, "the box does not show the whole message");
        if (area_focus == AreaFocus::kSelection) {
            QCOMPARE(copied, selected);
            QCOMPARE(copied, message.sliced(4, 5));
        } else {
            QCOMPARE(copied.size(), BoxCopy(kTitle, message).size());
            QVERIFY2(copied == BoxCopy(kTitle, message), qPrintable(copied.left(200)));
        }
    }

    // Texts that no number is made of, of any make: the box shows the message as the field
    // gave it, Escape closes it, and the calculator carries on. Each text short, in the label,
    // and just past the field's long-text length, in the text area.
    void badTextsGiveABoxThatCloses_data() {
        QTest::addColumn<QByteArray>("display");
        const std::pair<const char*, QByteArray> texts[] = {
            {"NUL bytes", QByteArray("1\0"
                                     "2\0x",
                                     5)},
            {"invalid UTF-8", QByteArray("\xff\xfe\xc3(\xe2\x82 \xed\xa0\x80")},
            {"right-to-left and left-to-right", QByteArray("abc שלום 123 مرحبا 4,5 ")},
            {"combining marks piled up", "a" + RepeatedBytes("\xcc\x81", 300)},
            {"line ends and an object mark", QByteArray("a\nb\r\xe2\x80\xa8\xe2\x80\xa9\xef\xbf\xbc"
                                                        "\xef\xb7\x90"
                                                        "c")},
        };
        for (const auto& [name, text] : texts) {
            QTest::addRow("%s, short", name) << text;
            const qsizetype characters = QString::fromUtf8(text).size();
            QTest::addRow("%s, long", name) << RepeatedBytes(text, 10'001 / characters + 1);
        }
        QTest::newRow("line ends only") << RepeatedBytes("\n", 10'001);
        QTest::newRow("one letter under 20,000 marks") << "a" + RepeatedBytes("\xcc\x81", 20'000);
    }
    void badTextsGiveABoxThatCloses() {
        QFETCH(QByteArray, display);
        const auto form = ShowForm();
        form->Set(display.toStdString());
        const std::string shown_display = form->Read();
        bool closed_by_escape = false;
        const SeenBox box = AnswerBox([&] { ClickInWindow(Key(*form, "=")); },
                                      [&] {
                                          QWidget* shown = QApplication::activeModalWidget();
                                          QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
                                          closed_by_escape = shown->isHidden();
                                      });
        QVERIFY(box.seen);
        QVERIFY2(box.text == ConversionMessage(QByteArray::fromStdString(shown_display)),
                 "the box does not show the whole message");
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY(closed_by_escape);
        QCOMPARE(form->Read(), shown_display);
        QTest::mouseClick(Key(*form, "C"), Qt::LeftButton);
        QCOMPARE(form->Read(), "");
    }

    // However long the message, and however it is made (one long line, short words, short
    // lines, one letter under a pile of marks), the text area holds it in a few thousand
    // blocks at most and lays out only the few it shows.
    void textAreaLaysOutOnlyWhatItShows_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("1 MB without a space") << Repeated(QStringLiteral("x"), 1'000'000);
        QTest::newRow("1 MB of short words") << Repeated(QStringLiteral("ab "), 1'000'000);
        QTest::newRow("1 MB of line ends") << Repeated(QStringLiteral("\n"), 1'000'000);
        QTest::newRow("1 MB of short lines") << Repeated(QStringLiteral("ab\n"), 1'000'000);
        QTest::newRow("a line end after each block's length")
            << Repeated(Repeated(QStringLiteral("y"), 4'095) + QLatin1Char('\n'), 1'000'000);
        QTest::newRow("one letter under 100,000 marks")
            << QStringLiteral("a") + Repeated(QString(QChar(0x301)), 100'000);
    }
    void textAreaLaysOutOnlyWhatItShows() {
        QFETCH(QString, message);
        MessageTextView view(message);
        view.resize(480, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.repaint();
        view.moveCursor(QTextCursor::End);
        view.repaint();
        const QTextDocument* document = view.document();
        QVERIFY2(document->blockCount() <= message.size() / 2'048 + 2,
                 qPrintable(QString::number(document->blockCount())));
        // Twice what the view shows: where it starts and where it ends.
        const int shown_lines = view.viewport()->height() / view.fontMetrics().lineSpacing() + 2;
        int laid_out = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            if (block.layout()->lineCount() > 0) ++laid_out;
        QVERIFY2(laid_out <= 2 * shown_lines, qPrintable(QString::number(laid_out)));
        view.selectAll();
        view.copy();
        QVERIFY(QGuiApplication::clipboard()->text() == message);
    }

    void anyExceptionFromEventHandlingIsShown_data() {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("text");
        QTest::newRow("std::exception") << true << "thrown.";
        QTest::newRow("anything else, as an empty box") << false << "";
    }
    void anyExceptionFromEventHandlingIsShown() {
        QFETCH(bool, standard);
        QFETCH(QString, text);
        Thrower thrower(standard);
        QEvent event(QEvent::User);
        const SeenBox box = AnswerBox([&] { QCoreApplication::sendEvent(&thrower, &event); });
        QVERIFY(box.seen);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::Critical);
    }
};

std::unique_ptr<QObject> MakeErrorDisplayTest() { return std::make_unique<ErrorDisplayTest>(); }

}  // namespace calc87::testing

#include "error_display_test.moc"
