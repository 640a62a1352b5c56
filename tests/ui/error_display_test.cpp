// The error display and AppMessageBox: what a failing key shows, and what it leaves behind.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <stdexcept>

#include "suites.h"
#include "test_support.h"
#include "ui/app_message_box.h"
#include "ui/application.h"

Q_DECLARE_METATYPE(QMessageBox::Icon)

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

    // Each failing key shows its message with the period, and leaves everything as it was.
    void failingKeyShowsItsMessageAndKeepsItsState_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("display_after");
        QTest::addColumn<int>("pending_divide");
        QTest::newRow("not a number")
            << "abc" << QStringList{"="} << "'abc' is not a valid floating point value."
            << "abc" << 0;
        QTest::newRow("markup is shown as written")
            << "<b>x</b><img src=y>" << QStringList{"="}
            << "'<b>x</b><img src=y>' is not a valid floating point value."
            << "<b>x</b><img src=y>" << 0;
        QTest::newRow("division by zero")
            << "1" << QStringList{"/", "0", "="} << "Floating point division by zero."
            << "0" << 1;
    }
    void failingKeyShowsItsMessageAndKeepsItsState() {
        QFETCH(QString, display);
        QFETCH(QStringList, keys);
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
        QString display_while_shown;
        const SeenBox box = AnswerBox([&] { ClickInWindow(key); },
                                      [&] {
                                          display_while_shown = Edit1(*form)->text();
                                          ClickInWindow(other);  // the box blocks it
                                      });
        QVERIFY(box.seen);
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, kTitle);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(box.text_format, Qt::PlainText);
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

    void keyboardPressOfAFailingKeyIsCaughtToo_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void keyboardPressOfAFailingKeyIsCaughtToo() {
        QFETCH(int, key);
        const auto form = ShowForm();
        QPushButton* plus = Key(*form, "+");
        plus->setFocus(Qt::TabFocusReason);
        const SeenBox box = AnswerBox([&] { QTest::keyClick(form->windowHandle(), Qt::Key(key)); });
        QCOMPARE(box.text, QStringLiteral("'' is not a valid floating point value."));
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), plus);
        QVERIFY(!plus->isDown());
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
