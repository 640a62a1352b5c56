// The main window against the layout it was designed with, its key binding and its focus rules.
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTest>
#include <array>
#include <cstring>
#include <string_view>

#include "core/calculator.h"
#include "core/display.h"
#include "core/key_table.h"
#include "suites.h"
#include "test_support.h"

// Registers Qt::Key with the meta-type system so a QTest data column can hold it, as
// movingTheFocus_data does.
Q_DECLARE_METATYPE(Qt::Key)

namespace calc87::testing {

namespace {

using calc::Calculator;
using Operation = void (Calculator::*)();

// The design, by the operation each key runs: rows from y = 64 in steps of 48, columns from
// x = 24 in steps of 56; an empty cell continues the wide key to its left.
constexpr std::array<std::array<Operation, 7>, 6> kGrid{{
    {&Calculator::Digit7, &Calculator::Digit8, &Calculator::Digit9, &Calculator::Add,
     &Calculator::Cos, &Calculator::Square, &Calculator::Factorial},
    {&Calculator::Digit4, &Calculator::Digit5, &Calculator::Digit6, &Calculator::Subtract,
     &Calculator::Sin, &Calculator::Cube, &Calculator::Ln},
    {&Calculator::Digit1, &Calculator::Digit2, &Calculator::Digit3, &Calculator::Multiply,
     &Calculator::Tg, &Calculator::Power, &Calculator::Lg},
    {&Calculator::Digit0, nullptr, &Calculator::Comma, &Calculator::Divide, &Calculator::Ctg,
     &Calculator::Sqrt, &Calculator::Log},
    {&Calculator::Equals, nullptr, &Calculator::ChangeSign, &Calculator::Pi, &Calculator::E,
     &Calculator::Root, &Calculator::Clear},
    {&Calculator::ToRadians, nullptr, &Calculator::ToDegrees, nullptr, &Calculator::TenToX,
     &Calculator::Percent, &Calculator::Backspace},
}};

// Tab positions 1 to 38: the number in the key's name, and the operation it runs.
struct TabStop {
    // The N in the key's object name ButtonN.
    int number;
    // The core operation the key's click must run; also used to find the key's caption and its
    // cell in kGrid.
    Operation operation;
};
// Ordered by tab position, not by number. After Percent (32) come Clear (34), Backspace (35), Lg
// (33), Ln (37), Factorial (38) and Log (36), so the name numbers of the last keys do not follow
// focus order.
constexpr std::array<TabStop, 38> kTabOrder{{
    {1, &Calculator::Digit7},     {2, &Calculator::Digit8},      {3, &Calculator::Digit9},
    {4, &Calculator::Digit4},     {5, &Calculator::Digit5},      {6, &Calculator::Digit6},
    {7, &Calculator::Digit1},     {8, &Calculator::Digit2},      {9, &Calculator::Digit3},
    {10, &Calculator::Digit0},    {11, &Calculator::Add},        {12, &Calculator::Subtract},
    {13, &Calculator::Multiply},  {14, &Calculator::Divide},     {15, &Calculator::Equals},
    {16, &Calculator::Comma},     {17, &Calculator::ChangeSign}, {18, &Calculator::Cos},
    {19, &Calculator::Sin},       {20, &Calculator::Tg},         {21, &Calculator::Ctg},
    {22, &Calculator::Square},    {23, &Calculator::Cube},       {24, &Calculator::Power},
    {25, &Calculator::Sqrt},      {26, &Calculator::Root},       {27, &Calculator::Pi},
    {28, &Calculator::E},         {29, &Calculator::ToRadians},  {30, &Calculator::ToDegrees},
    {31, &Calculator::TenToX},    {32, &Calculator::Percent},    {34, &Calculator::Clear},
    {35, &Calculator::Backspace}, {33, &Calculator::Lg},         {37, &Calculator::Ln},
    {38, &Calculator::Factorial}, {36, &Calculator::Log},
}};

// The key's caption, from the core's table.
QByteArray Caption(Operation operation) {
    // The caption comes back as UTF-8 bytes. It is copied into a QByteArray so callers can pass
    // constData() to Key, QTest row names and messages.
    const std::string_view caption = calc::CaptionOf(operation);
    return QByteArray(caption.data(), qsizetype(caption.size()));
}

// Scans kGrid for the operation and turns its row and column into a rectangle 49 by 41, or 105
// wide when the next cell is empty. Digit0, at row 3 and column 0 with nullptr to its right, gets
// (24, 64 + 3*48 = 208, 105, 41), which covers two columns: 56 + 49.
QRect DesignedGeometry(Operation operation) {
    for (std::size_t row = 0; row < kGrid.size(); ++row)
        for (std::size_t column = 0; column < kGrid[row].size(); ++column)
            if (kGrid[row][column] == operation) {
                // The bounds test comes first, so a key in the last column never reads past its
                // row.
                const bool wide =
                    column + 1 < kGrid[row].size() && kGrid[row][column + 1] == nullptr;
                return {24 + 56 * int(column), 64 + 48 * int(row), wide ? 105 : 49, 41};
            }
    // qFatal ends the process, so an operation missing from the grid stops the suite instead of
    // yielding a rectangle.
    qFatal("%s is not in the grid", Caption(operation).constData());
}

// Root and Log use the 13-pixel font and every other key uses 19, as keysFollowTheDesignInTabOrder
// checks.
bool SmallFont(Operation operation) {
    return operation == &Calculator::Root || operation == &Calculator::Log;
}

QWidget* Focused() { return QApplication::focusWidget(); }

// Sent to the window handle, not to a widget, so Qt delivers it to whatever has focus, as with a
// real keypress.
void Type(TForm1& form, Qt::Key key) { QTest::keyClick(form.windowHandle(), key); }

// The area below the menu bar, where the keys and the status bar live.
QSize AreaBelowMenu(const TForm1& form) {
    // The form's height minus the menu bar's. The scroll-bar test resizes the form until this
    // equals the area it wants.
    return {form.width(), form.height() - form.menuBar()->height()};
}

}  // namespace

// Built on FormFixture, so every test function gets a new window, with focus starting in the
// field.
class WindowTest : public FormFixture {
    Q_OBJECT

private Q_SLOTS:
    // Also checks the window may be resized without an upper bound, and that the key area starts
    // directly under the menu bar.
    void windowOpensAtItsDesignedPlaceAndSize() {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Калькулятор"));
        QCOMPARE(form_->frameGeometry(), QRect(192, 129, 462, 425));
        QCOMPARE(form_->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // The key area is filled with the button face.
        const QImage shot = form_->centralWidget()->grab().toImage();
        // Pixel (8,8) of the central widget lies left of and above the field at (24,16), where
        // only the background is painted.
        QCOMPARE(shot.pixelColor(8, 8), form_->palette().color(QPalette::Button));
        // The window font is the panel's; the menu and status bar keep the system's.
        QCOMPARE(form_->menuBar()->font(), QApplication::font(form_->menuBar()));
        QCOMPARE(form_->statusBar()->font(), QApplication::font(form_->statusBar()));
        // bottom() is the last pixel row inside the menu bar, so the + 1 demands no gap and no
        // overlap.
        QCOMPARE(form_->centralWidget()->geometry().top(),
                 form_->menuBar()->geometry().bottom() + 1);
    }

    // Starting in the field, each Tab must land on the next key in kTabOrder with its designed
    // name, caption, geometry and font. A 39th Tab wraps to the field; Backtab then walks the same
    // keys in reverse and wraps back again.
    void keysFollowTheDesignInTabOrder() {
        QLineEdit* edit = Edit1(*form_);
        QCOMPARE(Focused(), edit);
        // The field's right edge, 24 + 385 = 409, lines up with the last key column: 24 + 6*56 +
        // 49 = 409.
        QCOMPARE(edit->geometry(), QRect(24, 16, 385, 37));
        QCOMPARE(edit->font().pixelSize(), 24);
        for (const TabStop& stop : kTabOrder) {
            Type(*form_, Qt::Key_Tab);
            auto* key = qobject_cast<QPushButton*>(Focused());
            QVERIFY2(key != nullptr, Caption(stop.operation).constData());
            QCOMPARE(key->objectName(), QStringLiteral("Button%1").arg(stop.number));
            QCOMPARE(key->text(), QString::fromUtf8(Caption(stop.operation)));
            QCOMPARE(key->geometry(), DesignedGeometry(stop.operation));
            QCOMPARE(key->font().pixelSize(), SmallFont(stop.operation) ? 13 : 19);
            QCOMPARE(QFontInfo(key->font()).family(), QStringLiteral("Liberation Sans Narrow"));
            // No key carries a shortcut of its own.
            QVERIFY(key->isEnabled() && key->isVisible() && key->shortcut().isEmpty());
        }
        Type(*form_, Qt::Key_Tab);
        QCOMPARE(Focused(), edit);
        for (auto stop = kTabOrder.rbegin(); stop != kTabOrder.rend(); ++stop) {
            Type(*form_, Qt::Key_Backtab);
            QCOMPARE(Focused(), Key(*form_, Caption(stop->operation).constData()));
        }
        Type(*form_, Qt::Key_Backtab);
        QCOMPARE(Focused(), edit);
    }

    // Each design font names only the face that is installed, so that neither its sizes nor
    // its scripts send Qt to fontconfig for fallbacks while the window starts.
    void designFontsNameTheMatchedFace() {
        // QFontInfo reports the face Qt actually matched. A family list of exactly that one name
        // means no fallback names are left for Qt to look up.
        const QList<const QWidget*> controls{Edit1(*form_), Key(*form_, "7"),
                                             Key(*form_, "sqrt(x)(y)")};
        for (const QWidget* control : controls)
            QCOMPARE(control->font().families(), QStringList{QFontInfo(control->font()).family()});
    }

    // Arrows on a key walk the tab order; keyboard focus into the field selects its text,
    // mouse focus does not. A key of Qt::Key_unknown stands for a click into the field.
    void movingTheFocus_data() {
        // after_typing_4 is the field's text after typing 4 into it, starting from 123. It is "4"
        // when keyboard focus selected all of 123 and the digit replaced it. It is "1234" when the
        // click put the caret after the text. Rows that end on a key leave it empty, since nothing
        // is typed there.
        QTest::addColumn<QString>("from");
        QTest::addColumn<Qt::Key>("move");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("after_typing_4");
        QTest::newRow("Right") << "5" << Qt::Key_Right << "6"
                               << "";
        QTest::newRow("Down") << "6" << Qt::Key_Down << "1"
                              << "";
        QTest::newRow("Left") << "1" << Qt::Key_Left << "6"
                              << "";
        QTest::newRow("Up") << "5" << Qt::Key_Up << "4"
                            << "";
        // Leaving the keys at either end, by arrow or by Tab, lands in the field as keyboard
        // focus.
        QTest::newRow("Left from the first key") << "7" << Qt::Key_Left << "Edit1"
                                                 << "4";
        QTest::newRow("Up from the first key") << "7" << Qt::Key_Up << "Edit1"
                                               << "4";
        QTest::newRow("Down from the last key") << "log(x)(y)" << Qt::Key_Down << "Edit1"
                                                << "4";
        QTest::newRow("Tab from the last key") << "log(x)(y)" << Qt::Key_Tab << "Edit1"
                                               << "4";
        QTest::newRow("Shift+Tab from the first key") << "7" << Qt::Key_Backtab << "Edit1"
                                                      << "4";
        // The click lands 4 pixels inside the field's right edge, behind the text, which is why
        // the caret ends up after 123.
        QTest::newRow("mouse") << "7" << Qt::Key_unknown << "Edit1"
                               << "1234";
    }
    void movingTheFocus() {
        QFETCH(QString, from);
        QFETCH(Qt::Key, move);
        QFETCH(QString, to);
        QFETCH(QString, after_typing_4);
        QLineEdit* edit = Edit1(*form_);
        // Set fills the field with 123 so the row can tell a selected text from a caret placed
        // after it.
        form_->Set("123");
        Key(*form_, from.toUtf8().constData())->setFocus(Qt::TabFocusReason);
        if (move == Qt::Key_unknown)
            QTest::mouseClick(edit, Qt::LeftButton, {}, {edit->width() - 4, edit->height() / 2});
        else
            Type(*form_, move);
        // Rows that end on a key check only where the focus went.
        if (to != QLatin1String("Edit1")) {
            QCOMPARE(Focused(), Key(*form_, to.toUtf8().constData()));
            return;
        }
        QCOMPARE(Focused(), edit);
        TypeInWindow(form_.get(), "4");
        QCOMPARE(edit->text(), after_typing_4);
    }

    // In the field the arrows move only the caret, and Enter and Escape do nothing.
    void fieldKeepsItsKeys() {
        // Every key's clicked signal is watched while arrows, Return, Enter and Escape are typed
        // in the field. None may fire, the text must stay 12, and the two final Lefts bring the
        // caret to 0 whatever Up and Down did.
        QLineEdit* edit = Edit1(*form_);
        TypeInWindow(form_.get(), "12");
        QCOMPARE(edit->text(), QStringLiteral("12"));
        QList<QSignalSpy*> spies;
        for (QPushButton* key : form_->findChildren<QPushButton*>())
            spies << new QSignalSpy(key, &QPushButton::clicked);
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter,
                            Qt::Key_Escape, Qt::Key_Left, Qt::Key_Left})
            Type(*form_, key);
        QCOMPARE(form_->Read(), "12");
        QCOMPARE(Focused(), edit);
        QCOMPARE(edit->cursorPosition(), 0);
        for (QSignalSpy* spy : spies) QCOMPARE(spy->count(), 0);
        qDeleteAll(spies);
    }

    // The click enters 1, and Space, Return and Enter each press the focused key once more, giving
    // 1111. The typed 5, + and = and F1 add nothing, and focus stays on the key.
    void clickGivesTheKeyFocusAndEveryPressRunsItOnce() {
        QPushButton* one = Key(*form_, "1");
        QTest::mouseClick(one, Qt::LeftButton);
        QCOMPARE(Focused(), one);
        QVERIFY(one->isDefault());
        Type(*form_, Qt::Key_Space);
        Type(*form_, Qt::Key_Return);
        Type(*form_, Qt::Key_Enter);
        TypeInWindow(form_.get(), "5+=");
        Type(*form_, Qt::Key_F1);
        QCOMPARE(form_->Read(), "1111");
        QCOMPARE(Focused(), one);
        // Only the focused key looks like the default one.
        Type(*form_, Qt::Key_Tab);
        QVERIFY(!one->isDefault());
    }

    // The key appends to the whole text even though only the first character is selected.
    void keysIgnoreTheCaretAndSelection() {
        form_->Set("12");
        Edit1(*form_)->setSelection(0, 1);
        QTest::mouseClick(Key(*form_, "3"), Qt::LeftButton);
        QCOMPARE(form_->Read(), "123");
    }

    void mouseClicksComputeTwoPlusThree() {
        for (const char* caption : {"2", "+", "3", "="})
            QTest::mouseClick(Key(*form_, caption), Qt::LeftButton);
        QCOMPARE(form_->Read(), "5");
    }

    // Each key's click runs exactly the core operation of its caption, once.
    void everyKeyRunsItsOperationOnce_data() {
        QTest::addColumn<QString>("caption");
        for (const TabStop& stop : kTabOrder)
            QTest::newRow(Caption(stop.operation).constData())
                << QString::fromUtf8(Caption(stop.operation));
    }
    // A reference calculator on a plain text display starting at 9, with the window's decimal
    // mark, presses the same caption once. The window's display and registers must then match it,
    // so a key that runs twice or runs another operation is caught.
    void everyKeyRunsItsOperationOnce() {
        QFETCH(QString, caption);
        calc::TextDisplay reference_display("9");
        calc::Calculator reference(reference_display);
        reference.SetDecimalMark(form_->Calculator().DecimalMark());
        reference.Press(caption.toStdString());
        form_->Set("9");
        QTest::mouseClick(Key(*form_, caption.toUtf8().constData()), Qt::LeftButton);
        QCOMPARE(form_->Read(), reference_display.Text());
        const calc::CalculatorRegisters& got = form_->Calculator().Registers();
        const calc::CalculatorRegisters& want = reference.Registers();
        // Registers are compared as raw bytes, so every field is covered without listing them.
        QVERIFY(std::memcmp(&got, &want, sizeof got) == 0);
    }

    // Unparsable text, non-ASCII characters and markup all pass through the field unchanged. This
    // covers characters typed one at a time as Key_unknown events, a 100,000-digit text through
    // Set, and a euro sign, a character outside the BMP and <b>.
    void fieldKeepsAnyTextWhole() {
        QLineEdit* edit = Edit1(*form_);
        QCOMPARE(edit->text(), QString());
        for (QChar c : QStringLiteral("Жq 1,5e"))
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(form_->Read(), "Жq 1,5e");
        const std::string long_text(100'000, '7');
        form_->Set(long_text);
        QCOMPARE(form_->Read(), long_text);
        form_->Set("€𝄞<b>");
        QCOMPARE(edit->text(), QStringLiteral("€𝄞<b>"));
        form_->Clear();
        QCOMPARE(form_->Read(), "");
    }

    // area is the size below the menu bar, and an invalid QSize keeps the window as opened. 409 by
    // 365 just fits: the keys end at x = 409, and their bottom at 64 + 5*48 + 41 = 345 plus the
    // 20-pixel status bar gives 365. One pixel less in either direction brings in that direction's
    // bar.
    void scrollBarsAppearExactlyWhenTheKeysDoNotFit_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("as opened") << QSize() << false << false;
        QTest::newRow("just fits") << QSize(409, 365) << false << false;
        QTest::newRow("one pixel too narrow") << QSize(408, 500) << true << false;
        QTest::newRow("one pixel too low") << QSize(500, 364) << false << true;
        QTest::newRow("small") << QSize(300, 300) << true << true;
        QTest::newRow("large") << QSize(1000, 800) << false << false;
    }
    void scrollBarsAppearExactlyWhenTheKeysDoNotFit() {
        QFETCH(QSize, area);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        // The last key's position within the form is recorded before resizing and must not change,
        // so the keys stay where they are whether the area grows or shrinks.
        QPushButton* last = Key(*form_, "<=");
        const QPoint last_at = last->mapTo(form_.get(), QPoint());
        if (area.isValid()) {
            // resize sets the whole form, so the menu bar's height is added. QTRY_COMPARE waits
            // until the window system has applied it.
            form_->resize(area.width(), area.height() + form_->menuBar()->height());
            QTRY_COMPARE(AreaBelowMenu(*form_), area);
        }
        auto* scroll = qobject_cast<QScrollArea*>(form_->centralWidget());
        QCoreApplication::processEvents();  // the bars follow a posted layout request
        QCOMPARE(scroll->horizontalScrollBar()->isVisible(), horizontal);
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), vertical);
        QCOMPARE(last->mapTo(form_.get(), QPoint()), last_at);
        QStatusBar* bar = form_->statusBar();
        // The status bar stays 20 pixels high along the bottom edge at every size.
        QCOMPARE(bar->geometry(), QRect(0, form_->height() - 20, form_->width(), 20));
    }

    // There must be exactly one QLabel panel, framed as a sunken panel, with non-empty ASCII-only
    // text, 2 pixels in from the bar's left and beside a visible size grip.
    void statusBarIsOneSunkenPanelWithAGrip() {
        QStatusBar* bar = form_->statusBar();
        QCOMPARE(bar->objectName(), QStringLiteral("StatusBar1"));
        const QList<QLabel*> panels = bar->findChildren<QLabel*>();
        QCOMPARE(panels.size(), 1);
        QLabel* panel = panels.front();
        QCOMPARE(panel->frameStyle(), QFrame::Panel | QFrame::Sunken);
        QVERIFY(!panel->text().isEmpty());
        for (QChar c : panel->text()) QVERIFY(c.unicode() < 0x80);
        auto* grip = bar->findChild<QSizeGrip*>();
        QVERIFY(grip != nullptr && grip->isVisible());
        QCOMPARE(panel->geometry().left(), bar->rect().left() + 2);
        // It spans the bar up to the grip, whatever its stored width.
        QVERIFY(panel->width() > bar->width() - grip->width() - 12);
        // Nothing the program shows in the bar hides the panel.
        bar->showMessage(QStringLiteral("x"));
        QVERIFY(panel->isVisible());
    }

    // Each top-level menu must hold exactly one command. Name=text pairs for menu and command are
    // collected in order: menu A1 with command N1, then menu N2 with command N3. None may have a
    // shortcut, check mark, icon or & mnemonic.
    void menuHasItsTwoCommandsAndNoShortcuts() {
        QMenuBar* bar = form_->menuBar();
        QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
        QStringList seen;
        for (QAction* menu_action : bar->actions()) {
            QMenu* menu = menu_action->menu();
            QCOMPARE(menu->actions().size(), 1);
            QAction* command = menu->actions().front();
            seen << menu->objectName() + '=' + menu_action->text()
                 << command->objectName() + '=' + command->text();
            QVERIFY(command->shortcut().isEmpty() && !command->isCheckable() &&
                    command->icon().isNull());
            QVERIFY(!menu_action->text().contains('&') && !command->text().contains('&'));
        }
        QCOMPARE(seen,
                 QStringList({QStringLiteral("A1=Файл"), QStringLiteral("N1=Выход"),
                              QStringLiteral("N2=Справка"), QStringLiteral("N3=О программе")}));
    }

    // With 144 passed to the constructor, every designed value grows by half, with halves rounded
    // up. Key 0 goes from (24, 208, 105, 41) to (36, 312, 158, 62). The field goes from (24, 16,
    // 385, 37) to (36, 24, 578, 56) and its font from 24 to 36. The 13-pixel font becomes 20 and
    // the 462 by 425 frame becomes 693 by 638.
    void layoutScalesWithTheResolution() {
        TForm1 large(144);
        QCOMPARE(Key(large, "0")->geometry(), QRect(36, 312, 158, 62));
        QCOMPARE(Edit1(large)->geometry(), QRect(36, 24, 578, 56));
        QCOMPARE(Edit1(large)->font().pixelSize(), 36);
        QCOMPARE(Key(large, "log(x)(y)")->font().pixelSize(), 20);
        QCOMPARE(large.size(), QSize(693, 638));
    }
};

// The factory suites.h declares for the runner's "window" suite.
std::unique_ptr<QObject> MakeWindowTest() { return std::make_unique<WindowTest>(); }

}  // namespace calc87::testing

#include "window_test.moc"
