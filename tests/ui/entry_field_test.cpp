// The entry field past its long-text bound lays the text out and paints it its own way; what
// the user sees and does must stay QLineEdit's: the same pixels and caret-to-mouse mapping as
// a QLineEdit with the same font, and all the ordinary editing on a long text in the window.
#include "ui/window/entry_field.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyleHints>
#include <QTest>
#include <limits>
#include <memory>

#include "suites.h"
#include "test_support.h"

namespace calc87::testing {

namespace {

QString Repeat(const QString& pattern, qsizetype size) {
    QString text;
    text.reserve(size + pattern.size());
    while (text.size() < size) text += pattern;
    text.truncate(size);
    return text;
}

constexpr qsizetype kLong = 2 * EntryField::kLongText;

// Cyrillic, Latin kerning pairs, digits and the comma.
QString Mixed(qsizetype size) {
    return Repeat(QStringLiteral("Калькулятор AVATAR 12,5 Ту "), size);
}

void Show(QLineEdit& edit, const QFont& font, const QString& text) {
    edit.setFont(font);
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.resize(385, 37);
    edit.setText(text);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
}

enum class Caret { kEnd, kMiddle, kStart, kSelection, kSelectionPastView, kAllSelected };

void Place(QLineEdit& edit, Caret caret) {
    switch (caret) {
        case Caret::kEnd:
            edit.end(false);
            break;
        case Caret::kMiddle:
            edit.setCursorPosition(int(edit.text().size() / 2));
            break;
        case Caret::kStart:
            edit.home(false);
            break;
        case Caret::kSelection:
            edit.setSelection(int(edit.text().size() - 12), 7);
            break;
        case Caret::kSelectionPastView:
            edit.setSelection(int(edit.text().size() / 2), -200);
            break;
        case Caret::kAllSelected:
            edit.selectAll();
            break;
    }
}

// The frame of `edit` in an active window, with or without the focus.
QImage Look(QLineEdit& edit, bool focused) {
    edit.activateWindow();
    if (!QTest::qWaitForWindowActive(&edit)) qWarning("the window did not activate");
    edit.setFocus(Qt::OtherFocusReason);
    if (!focused) edit.clearFocus();
    return edit.grab().toImage();
}

}  // namespace

class EntryFieldTest : public FormFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // A caret that does not blink is in every frame.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }

    void paintsAndMapsTheMouseAsQLineEdit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Caret>("caret");
        QTest::addColumn<bool>("focused");
        const QString digits = Repeat(QStringLiteral("1234567890"), kLong);
        const QString mixed = Mixed(kLong);
        const QString hebrew = Mixed(kLong / 2) + QStringLiteral("שלום 123 ") + Mixed(kLong / 2);
        QTest::newRow("short, kerned") << Mixed(60) << Caret::kEnd << true;
        QTest::newRow("short, selection") << Mixed(60) << Caret::kSelection << true;
        QTest::newRow("digits, caret at the end") << digits << Caret::kEnd << true;
        QTest::newRow("digits, no focus") << digits << Caret::kEnd << false;
        QTest::newRow("mixed, caret at the end") << mixed << Caret::kEnd << true;
        QTest::newRow("mixed, caret in the middle") << mixed << Caret::kMiddle << true;
        QTest::newRow("mixed, caret at the start") << mixed << Caret::kStart << true;
        QTest::newRow("mixed, selection") << mixed << Caret::kSelection << true;
        QTest::newRow("mixed, selection past the view")
            << mixed << Caret::kSelectionPastView << true;
        QTest::newRow("mixed, all selected") << mixed << Caret::kAllSelected << true;
        QTest::newRow("digits, selection") << digits << Caret::kSelection << true;
        QTest::newRow("right-to-left inside, middle") << hebrew << Caret::kMiddle << true;
        QTest::newRow("right-to-left inside, end") << hebrew << Caret::kEnd << false;
    }

    void paintsAndMapsTheMouseAsQLineEdit() {
        QFETCH(QString, text);
        QFETCH(Caret, caret);
        QFETCH(bool, focused);
        const QFont font = Edit1(*form_)->font();
        EntryField field;
        Show(field, font, text);
        // The reference gets the field's font, long-text layout included.
        QLineEdit reference;
        Show(reference, field.font(), text);
        QCOMPARE(field.font().styleStrategy() & QFont::PreferNoShaping,
                 text.size() >= EntryField::kLongText ? QFont::PreferNoShaping : 0);
        Place(field, caret);
        Place(reference, caret);
        const QImage seen = Look(field, focused);
        const QImage expected = Look(reference, focused);
        if (seen != expected) {
            seen.save(QStringLiteral("entry_field_seen.png"));
            expected.save(QStringLiteral("entry_field_expected.png"));
        }
        QVERIFY2(seen == expected, "the frames differ; see entry_field_*.png");
        for (const int x : {4, 60, 190, 330, 380}) {
            const QPoint point(x, field.height() / 2);
            QCOMPARE(field.cursorPositionAt(point), reference.cursorPositionAt(point));
        }
    }

    // Kerning is what the long-text layout gives up; a text that fits gets it back.
    void shortTextKeepsQLineEditsShaping() {
        const QFont font = Edit1(*form_)->font();
        const QString fits = Mixed(21);
        EntryField field;
        Show(field, font, Mixed(kLong));
        field.setText(fits);
        QCOMPARE(field.font().styleStrategy(), font.styleStrategy());
        QLineEdit reference;
        Show(reference, font, fits);
        QFont unshaped = font;
        unshaped.setStyleStrategy(QFont::PreferNoShaping);
        QLineEdit plain;
        Show(plain, unshaped, fits);
        const QImage seen = Look(field, true);
        QVERIFY(seen == Look(reference, true));
        QVERIFY(seen != Look(plain, true));
    }

    void mousePlacesTheCaretAndSelects() {
        QLineEdit* edit = LongEdit1();
        const QPoint left(40, edit->height() / 2);
        const QPoint right(300, edit->height() / 2);
        QTest::mouseClick(edit, Qt::LeftButton, {}, left);
        const int clicked = edit->cursorPosition();
        QCOMPARE(clicked, edit->cursorPositionAt(left));
        QVERIFY(clicked > 0 && clicked < edit->text().size());
        QVERIFY(!edit->hasSelectedText());

        QTest::mousePress(edit, Qt::LeftButton, {}, left);
        QTest::mouseMove(edit, right);
        QTest::mouseRelease(edit, Qt::LeftButton, {}, right);
        const int to = edit->cursorPositionAt(right);
        QCOMPARE(edit->selectionStart(), clicked);
        QCOMPARE(edit->selectedText(), edit->text().mid(clicked, to - clicked));
        QVERIFY(!edit->selectedText().isEmpty());
    }

    void keyboardSelectsAndTheClipboardCopiesCutsAndPastes() {
        QLineEdit* edit = LongEdit1();
        const QString text = edit->text();
        QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(edit->selectedText(), text);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), text);

        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
        const QString word = edit->selectedText();
        QVERIFY(!word.isEmpty());
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(edit->text(), text.chopped(word.size()));
        QCOMPARE(QApplication::clipboard()->text(), word);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), word + text.chopped(word.size()));
        QCOMPARE(edit->cursorPosition(), int(word.size()));
    }

    // X11 only: a selection made by the user becomes the primary selection, and the middle
    // button pastes the primary selection where it is clicked.
    void primarySelectionFollowsTheSelectionAndPastes() {
        if (!QApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no primary selection");
        QLineEdit* edit = LongEdit1();
        const QString text = edit->text();
        for (int i = 0; i < 20; ++i) QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(edit->selectedText(), text.right(20));
        QTRY_COMPARE(QApplication::clipboard()->text(QClipboard::Selection), text.right(20));

        QApplication::clipboard()->setText(QStringLiteral("42"), QClipboard::Selection);
        const QPoint point(60, edit->height() / 2);
        const int at = edit->cursorPositionAt(point);
        QTest::mouseClick(edit, Qt::MiddleButton, {}, point);
        QCOMPARE(edit->text(), text.left(at) + "42" + text.mid(at));
    }

    void undoAndRedo() {
        QLineEdit* edit = LongEdit1();
        const QString text = edit->text();
        QTest::keyClicks(edit, "77");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), text + "7");
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), text + "77");
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), text);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->text(), text + "77");
    }

    void contextMenuActsOnTheWholeText() {
        QLineEdit* edit = LongEdit1();
        QApplication::clipboard()->setText(QStringLiteral("12"));
        QTest::keyClicks(edit, "5");
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        QStringList enabled;
        QAction* select_all = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isEnabled() && !action->isSeparator())
                enabled << action->text().section(QLatin1Char('\t'), 0, 0).remove('&');
            if (action->text().startsWith(QLatin1String("Select All"))) select_all = action;
        }
        QCOMPARE(enabled, QStringList({"Undo", "Paste", "Select All"}));
        QVERIFY(select_all != nullptr);
        select_all->trigger();
        QCOMPARE(edit->selectedText(), edit->text());
    }

    void inputMethodComposesAndCommits() {
        QLineEdit* edit = LongEdit1();
        const QString text = edit->text();
        QInputMethodEvent compose(QStringLiteral("ё"), {});
        QApplication::sendEvent(edit, &compose);
        edit->repaint();
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->inputMethodQuery(Qt::ImCursorPosition).toInt(), int(text.size()));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("ё"));
        QApplication::sendEvent(edit, &commit);
        QCOMPARE(edit->text(), text + QStringLiteral("ё"));
        QCOMPARE(edit->inputMethodQuery(Qt::ImSurroundingText).toString(), edit->text());
    }

    void accessibleTextReadsAndEditsTheWholeText() {
        QLineEdit* edit = LongEdit1();
        const QString text = edit->text();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible != nullptr);
        QAccessibleTextInterface* reading = accessible->textInterface();
        QAccessibleEditableTextInterface* editing = accessible->editableTextInterface();
        QVERIFY(reading != nullptr && editing != nullptr);
        QCOMPARE(reading->characterCount(), int(text.size()));
        QCOMPARE(reading->text(0, int(text.size())), text);
        QCOMPARE(reading->cursorPosition(), int(text.size()));
        editing->insertText(3, QStringLiteral("x"));
        QCOMPARE(edit->text(), text.left(3) + "x" + text.mid(3));
        editing->deleteText(3, 4);
        QCOMPARE(edit->text(), text);
    }

private:
    // Edit1 with a long text, focused by a click as a user would, the caret at the end.
    QLineEdit* LongEdit1() {
        QLineEdit* edit = Edit1(*form_);
        edit->setText(Mixed(kLong));
        ClickInWindow(edit);
        edit->end(false);
        edit->repaint();
        return edit;
    }
};

std::unique_ptr<QObject> MakeEntryFieldTest() { return std::make_unique<EntryFieldTest>(); }

}  // namespace calc87::testing

#include "entry_field_test.moc"
