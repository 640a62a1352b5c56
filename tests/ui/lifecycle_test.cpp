// Start-up, the decimal mark, the icon and the menu's About box. Runs with LC_ALL=ru_RU.UTF-8
// (generated into the build tree), so the user's locale differs from C.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <stdexcept>

#include "core/faults.h"
#include "suites.h"
#include "test_support.h"
#include "ui/application.h"
#include "ui/window/decimal_mark.h"

namespace calc87::testing {

// Each test function opens its own window through ShowForm, except the failure test, which calls
// the application object's Run itself. The process runs under the ru_RU locale, and several checks
// rely on its decimal comma.
class LifecycleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Start-up must take the character type from the user's locale but leave LC_NUMERIC at C, so
    // printf-style formatting keeps the dot. The calculator still reads its decimal mark, the
    // comma, from the user's locale.
    void startUpReadsTheUsersMarkAndKeepsCNumbers() {
        // Fails with this message when the generated locale is missing, rather than with a
        // confusing mismatch further down.
        QVERIFY2(QByteArray(std::setlocale(LC_CTYPE, nullptr)).startsWith("ru_RU"),
                 "the test needs the generated ru_RU.UTF-8 locale");
        QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
        // Under a numeric locale with a comma mark, the same call would print "1,5" instead of
        // "1.5".
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 1.5);
        QCOMPARE(QByteArray(printed), QByteArray("1.5"));
        QCOMPARE(ShowForm()->Calculator().DecimalMark(), ',');
    }

    // Each row pairs a locale with the mark DecimalMarkOf must return. A separator that is one
    // ASCII comma or dot is returned as it is. ar_EG's separator U+066B is not ASCII, so it falls
    // back to the dot.
    void markIsASingleAsciiCharacterOrADot_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<char>("mark");
        QTest::newRow("ru_RU") << "ru_RU" << ',';
        QTest::newRow("de_DE") << "de_DE" << ',';
        QTest::newRow("en_US") << "en_US" << '.';
        QTest::newRow("de_CH") << "de_CH" << '.';
        QTest::newRow("ar_EG, U+066B") << "ar_EG" << '.';
    }
    // The QLocale is built from the name alone, so each row needs only the locale data Qt carries,
    // not a locale generated on the system.
    void markIsASingleAsciiCharacterOrADot() {
        QFETCH(QString, locale);
        QFETCH(char, mark);
        QCOMPARE(DecimalMarkOf(QLocale(locale)), mark);
    }

    // The keys then read and write numbers with the new mark.
    void localeChangeRereadsTheMark() {
        // square puts a number in the field, presses x^2 and returns what the field then shows, so
        // the mark is tested both as read and as written.
        const auto form = ShowForm();
        QLineEdit* edit = Edit1(*form);
        const auto square = [&](const char* text) {
            edit->setText(QString::fromLatin1(text));
            QTest::mouseClick(Key(*form, "x^2"), Qt::LeftButton);
            return edit->text();
        };
        // A locale set on the window overrides the application's ru_RU; unsetLocale below returns
        // to the inherited one, and the mark follows each change.
        form->setLocale(QLocale(QStringLiteral("en_US")));
        QCOMPARE(form->Calculator().DecimalMark(), '.');
        // 1.5 squared is 2.25, read and written back with the dot.
        QCOMPARE(square("1.5"), QStringLiteral("2.25"));
        form->unsetLocale();
        QCOMPARE(form->Calculator().DecimalMark(), ',');
        QCOMPARE(square("1,5"), QStringLiteral("2,25"));
    }

    // The resource icon must be 32 by 32 with a palette of 1 to 16 colours. Three sampled pixels
    // must fall in the described areas, and the window's own icon must match it pixel for pixel.
    void windowCarriesTheSixteenColourIcon() {
        const QImage icon(QStringLiteral(":/MAINICON"));
        QCOMPARE(icon.size(), QSize(32, 32));
        QVERIFY(icon.colorCount() > 0 && icon.colorCount() <= 16);
        // Light green display strip at the top, an orange key bottom right, dark body.
        const QColor strip = icon.pixelColor(8, 6), key = icon.pixelColor(25, 28),
                     body = icon.pixelColor(4, 20);
        QVERIFY(strip.green() > 200 && strip.red() < strip.green());
        QVERIFY(key.red() > 200 && key.green() > 100 && key.blue() < 80);
        QVERIFY(body.lightness() < 80);
        const auto form = ShowForm();
        // Both sides are converted to ARGB32, so the comparison is of pixels and not of how each
        // image is stored.
        QCOMPARE(form->windowIcon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32),
                 icon.convertToFormat(QImage::Format_ARGB32));
    }

    // The About box is opened with focus in the field (empty string) or on key 5, to show focus
    // returns to whichever held it.
    void aboutBoxChangesNothing_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("focus on the field") << "";
        QTest::newRow("focus on a key") << "5";
    }
    // Enters 2 + 3 so the core holds a pending addition, then opens About through menu command N3.
    // The box must be a child of the window and transient for it, with one line of text and one
    // button. Display, registers and focus must be unchanged, and = must still give 5.
    void aboutBoxChangesNothing() {
        QFETCH(QString, focus);
        const auto form = ShowForm();
        for (const char* caption : {"2", "+", "3"})
            QTest::mouseClick(Key(*form, caption), Qt::LeftButton);
        QWidget* focused = focus.isEmpty() ? static_cast<QWidget*>(Edit1(*form)) : Key(*form, "5");
        focused->setFocus(Qt::TabFocusReason);
        // Copied before the box opens, so the pending add and first operand can be compared once
        // it is closed.
        const calc::CalculatorRegisters before = form->Calculator().Registers();
        // The command runs from the event loop: its trigger returns before the box is up.
        bool shown = false, shown_before_return = true;
        // shown becomes true only in while_shown, which AnswerBox calls while the box is up.
        // Reading it just after trigger returns shows whether the box was already up by then.
        const SeenBox box = AnswerBox(
            [&] {
                form->findChild<QAction*>(QStringLiteral("N3"))->trigger();
                shown_before_return = shown;
            },
            [&] { shown = true; });
        // Had the box been opened inside trigger, its modal loop would have let the polling timer
        // answer it, setting shown, before trigger returned.
        QVERIFY(!shown_before_return);
        QVERIFY(box.seen);
        QCOMPARE(box.title, QStringLiteral("Калькулятор"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(box.parent, form.get());
        QCOMPARE(box.transient_parent, form->windowHandle());
        QVERIFY(!box.text.contains('\n') && box.text.contains(QStringLiteral("Автор")));
        // The display still shows 3, the last number entered; only the = below completes 2 + 3.
        QCOMPARE(form->Read(), "3");
        QCOMPARE(form->Calculator().Registers().PendingAdd, before.PendingAdd);
        QCOMPARE(form->Calculator().Registers().FirstOperand, before.FirstOperand);
        // Focus is compared only once the window is active again, since it is restored there after
        // the box closes.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), focused);
        QTest::mouseClick(Key(*form, "="), Qt::LeftButton);
        QCOMPARE(form->Read(), "5");
    }

    // Run is given a window factory that throws calc::Exception. The application must show the
    // message in a critical box, ending with a full stop, and return 1; AnswerBox presses OK on
    // it.
    void failureWhileCreatingTheWindowIsShownAndGivesOne() {
        auto* app = qobject_cast<Application*>(qApp);
        int code = 0;
        const SeenBox box = AnswerBox([&] {
            code =
                app->Run([]() -> std::unique_ptr<QWidget> { throw calc::Exception("No window"); });
        });
        QCOMPARE(code, 1);
        QCOMPARE(box.text, QStringLiteral("No window."));
        QCOMPARE(box.icon, QMessageBox::Critical);
    }
};

// Alone in its process: it ends the event loop.
class ExitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two timers are queued before Run starts its loop. The zero-delay one finds the main window
    // Run created and triggers its Exit command N1. The 20-second one ends the loop with 99 only
    // if that did not happen, so a hang fails on the code instead of stalling the suite.
    void exitCommandEndsTheProgramWithZero() {
        auto* app = qobject_cast<Application*>(qApp);
        bool triggered = false;
        // Taken only if the loop does not end by itself.
        QTimer::singleShot(20'000, app, [] { QCoreApplication::exit(99); });
        QTimer::singleShot(0, app, [&triggered] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<TForm1*>(window)) {
                    form->findChild<QAction*>(QStringLiteral("N1"))->trigger();
                    triggered = true;
                }
        });
        // Run builds the window from this factory and returns the event loop's exit code.
        const int code = app->Run([] { return std::make_unique<TForm1>(); });
        QCOMPARE(code, 0);
        // Confirms a main window was found among the top-level widgets and N1 was really
        // triggered.
        QVERIFY(triggered);
    }
};

// Factories the suite runner looks up by name; each returns a new test object for QTest::qExec.
std::unique_ptr<QObject> MakeLifecycleTest() { return std::make_unique<LifecycleTest>(); }
std::unique_ptr<QObject> MakeExitTest() { return std::make_unique<ExitTest>(); }

}  // namespace calc87::testing

#include "lifecycle_test.moc"
