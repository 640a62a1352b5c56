// The entry field holds a text of any length. Past its long-text bound it keeps, edits and
// paints the text itself; what the user sees and does must stay QLineEdit's: the same pixels,
// caret stops and caret-to-mouse mapping as a QLineEdit with the same text, and all the
// ordinary editing, on texts just past the bound.
#include "ui/window/entry_field.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>
#include <QTest>
#include <limits>
#include <memory>

#include "suites.h"
#include "test_support.h"
#include "ui/window/long_text_editor.h"

namespace calc87::testing {

namespace {

// Twice the bound, so every text of this length is held by the field itself; kLong / 2 equals
// kLongText, which the input-method test uses as a caret position well inside the text.
constexpr qsizetype kLong = 2 * EntryField::kLongText;

// Cyrillic, Latin kerning pairs, digits, separators and the comma.
QString Mixed(qsizetype size) {
    return Repeated(QStringLiteral("Калькулятор AVATAR 12,5 Ту "), size);
}

// The font is taken by value, so the caller's font stays as it was. PreferNoShaping turns off
// kerning and other shaping, which gives the reference QLineEdit the same layout the field uses
// for a long text.
QFont Unshaped(QFont font) {
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// These overloads let Show and Place serve both widgets. The field is always given its text
// through SetWholeText, whatever the length.
void SetTextOf(QLineEdit& edit, const QString& text) { edit.setText(text); }
void SetTextOf(EntryField& field, const QString& text) { field.SetWholeText(text); }

template <typename Edit>
void Show(Edit& edit, const QFont& font, const QString& text) {
    // Font and size come before the text, so the first layout already uses the final font and
    // width.
    edit.setFont(font);
    // Lifts QLineEdit's default limit of 32767 characters, so the reference holds the whole text
    // and not a cut-off copy of it.
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.resize(385, 37);
    SetTextOf(edit, text);
    edit.show();
    // Grabbing a frame and mapping the mouse both need a shown, exposed window. A failed QVERIFY
    // here returns only from Show, but the failure is still recorded against the running test.
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
}

void SelectIn(QLineEdit& edit, qsizetype anchor, qsizetype caret) {
    // setSelection would clear the selection for a zero length anyway; setCursorPosition simply
    // moves the caret.
    if (anchor == caret)
        edit.setCursorPosition(int(caret));
    else
        edit.setSelection(int(anchor), int(caret - anchor));
}
void SelectIn(EntryField& field, qsizetype anchor, qsizetype caret) { field.Select(anchor, caret); }

// Anchor and caret, each as a fraction of the text's length and an offset from there.
using Caret = QList<double>;

// The positions are truncated toward zero. For a size of 100, the selection caret {1, -12, 1, -5}
// gives anchor 88 and caret 95, a forward selection of 7. For a size of 101, middle gives 50.5,
// which becomes 50.
template <typename Edit>
void Place(Edit& edit, qsizetype size, const Caret& caret) {
    SelectIn(edit, qsizetype(caret[0] * double(size) + caret[1]),
             qsizetype(caret[2] * double(size) + caret[3]));
}

QVariant Query(const QWidget& widget, Qt::InputMethodQuery query) {
    return widget.inputMethodQuery(query);
}

// The frame of `edit` in an active window, with or without the focus.
QImage Look(QLineEdit& edit, bool focused) {
    edit.activateWindow();
    // A window that will not activate only raises a warning; the comparison still runs, with both
    // widgets in the same state.
    if (!QTest::qWaitForWindowActive(&edit)) qWarning("the window did not activate");
    edit.setFocus(Qt::OtherFocusReason);
    if (!focused) edit.clearFocus();
    return edit.grab().toImage();
}

// This is the editing state compared after each key. When nothing is selected, selection_start and
// selection_end both equal the caret.
struct State {
    QString text;
    qsizetype caret;
    qsizetype selection_start;
    qsizetype selection_end;
    bool operator==(const State&) const = default;
};

State StateOf(const QLineEdit& edit) {
    // selectionStart() is -1 without a selection, so the caret stands in for it. The end is
    // derived from the length of the selected text: caret 5 with 3 characters selected gives 5..8.
    const qsizetype start = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    return {edit.text(), edit.cursorPosition(), start, start + edit.selectedText().size()};
}
State StateOf(const EntryField& field) {
    return {field.Text(), field.CursorPosition(), field.SelectionStart(), field.SelectionEnd()};
}

// Only the length and the last 12 characters are shown, where the keys act on the tails, instead
// of the whole long text. The buffer from QTest::toString belongs to the caller.
char* Describe(const State& s) {
    return QTest::toString(QStringLiteral("caret %1, selection %2..%3, %4 characters ending \"%5\"")
                               .arg(s.caret)
                               .arg(s.selection_start)
                               .arg(s.selection_end)
                               .arg(s.text.size())
                               .arg(s.text.right(12)));
}

}  // namespace

// QtTest runs these private slots as tests, and each _data slot supplies the rows for the slot of
// the same name. The tests that use Edit1 share the form's field, so each one sets its own text
// first.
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
        const QString digits = Repeated(QStringLiteral("1234567890"), kLong);
        const QString mixed = Mixed(kLong);
        // A right-to-left run is put between two long mixed halves.
        const QString hebrew = Mixed(kLong / 2) + QStringLiteral("שלום 123 ") + Mixed(kLong / 2);
        const Caret end{1, 0, 1, 0};
        const Caret middle{0.5, 0, 0.5, 0};
        const Caret start{0, 0, 0, 0};
        // Anchor 12 characters before the end, caret 5 before it: a forward selection of 7
        // characters.
        const Caret selection{1, -12, 1, -5};
        // The caret is 200 characters behind the anchor, so the selection runs back off the edge
        // of the view.
        const Caret selection_past_view{0.5, 0, 0.5, -200};
        const Caret all{0, 0, 1, 0};
        // These rows are below the bound, so the field must behave as a plain QLineEdit does,
        // kerning included.
        QTest::newRow("short, kerned") << Mixed(60) << end << true;
        QTest::newRow("short, selection") << Mixed(60) << selection << true;
        QTest::newRow("just past the bound") << Mixed(EntryField::kLongText + 1) << end << true;
        QTest::newRow("digits, caret at the end") << digits << end << true;
        QTest::newRow("digits, no focus") << digits << end << false;
        QTest::newRow("mixed, caret at the end") << mixed << end << true;
        QTest::newRow("mixed, caret in the middle") << mixed << middle << true;
        QTest::newRow("mixed, caret at the start") << mixed << start << true;
        QTest::newRow("mixed, selection") << mixed << selection << true;
        QTest::newRow("mixed, selection past the view") << mixed << selection_past_view << true;
        QTest::newRow("mixed, all selected") << mixed << all << true;
        QTest::newRow("digits, selection") << digits << selection << true;
        // Right-to-left runs in view are laid out in their slice only, so the line scrolls a
        // little differently there; away from them it is the same.
        QTest::newRow("right-to-left inside, end") << hebrew << end << false;
    }

    // The frame check and the mouse check are made on the same placement, so both widgets are
    // compared scrolled to the same caret.
    void paintsAndMapsTheMouseAsQLineEdit() {
        QFETCH(QString, text);
        QFETCH(Caret, caret);
        QFETCH(bool, focused);
        // The form's own edit font is used, so the test matches what the application shows.
        const QFont font = Edit1(*form_)->font();
        EntryField field;
        Show(field, font, text);
        // The long side starts at kLongText itself: a text of exactly kLongText characters is
        // already held by the field.
        QCOMPARE(field.HoldsLongText(), text.size() >= EntryField::kLongText);
        // A long text is laid out without kerning; the reference gets that too.
        QLineEdit reference;
        Show(reference, field.HoldsLongText() ? Unshaped(font) : font, text);
        Place(field, text.size(), caret);
        Place(reference, text.size(), caret);
        const QImage seen = Look(field, focused);
        const QImage expected = Look(reference, focused);
        // The two frames are saved to the working directory only on a mismatch, for inspection.
        if (seen != expected) {
            seen.save(QStringLiteral("entry_field_seen.png"));
            expected.save(QStringLiteral("entry_field_expected.png"));
        }
        QVERIFY2(seen == expected, "the frames differ; see entry_field_*.png");
        // The points span the 385-pixel width from the left edge to near the right one, at
        // mid-height. At each point the field's PositionAt must equal QLineEdit's
        // cursorPositionAt.
        for (const int x : {4, 60, 190, 330, 380}) {
            const QPoint point(x, field.height() / 2);
            QCOMPARE(field.PositionAt(point), qsizetype(reference.cursorPositionAt(point)));
        }
    }

    // Kerning is what the long-text layout gives up; a text that fits keeps it.
    void shortTextKeepsQLineEditsShaping() {
        // The field is made long first and then short, so the test covers the hand-back below the
        // bound, not just a text that was always short.
        const QFont font = Edit1(*form_)->font();
        const QString fits = Mixed(21);
        EntryField field;
        Show(field, font, Mixed(kLong));
        field.SetWholeText(fits);
        QVERIFY(!field.HoldsLongText());
        QLineEdit reference;
        Show(reference, font, fits);
        QLineEdit plain;
        Show(plain, Unshaped(font), fits);
        const QImage seen = Look(field, true);
        QVERIFY(seen == Look(reference, true));
        // The unshaped copy must differ. Otherwise the sample would carry no kerning, and the
        // first comparison could not tell shaping from no shaping.
        QVERIFY(seen != Look(plain, true));
    }

    // Each key sequence moves, selects and edits a long text exactly as QLineEdit does with the
    // same text: graphemes, surrogates, word jumps over separators and white space, bad input.
    void keysActAsInQLineEdit_data() {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QList<QKeyCombination>>("keys");
        const auto ctrl = [](Qt::Key k) { return QKeyCombination(Qt::ControlModifier, k); };
        const auto shift = [](Qt::Key k) { return QKeyCombination(Qt::ShiftModifier, k); };
        const auto plain = [](Qt::Key k) { return QKeyCombination(Qt::NoModifier, k); };
        // Each step goes to both widgets: single and word moves, selection growth, Delete and
        // Backspace by character and by word, undo, redo, and a final selection deleted from Home.
        const QList<QKeyCombination> walk{
            plain(Qt::Key_Left),
            plain(Qt::Key_Left),
            shift(Qt::Key_Left),
            plain(Qt::Key_Right),
            ctrl(Qt::Key_Left),
            ctrl(Qt::Key_Left),
            ctrl(Qt::Key_Left),
            ctrl(Qt::Key_Right),
            QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Left),
            plain(Qt::Key_Delete),
            plain(Qt::Key_Left),
            plain(Qt::Key_Backspace),
            plain(Qt::Key_Delete),
            ctrl(Qt::Key_Backspace),
            plain(Qt::Key_End),
            plain(Qt::Key_Backspace),
            ctrl(Qt::Key_Z),
            ctrl(Qt::Key_Z),
            QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Z),
            plain(Qt::Key_Home),
            shift(Qt::Key_Right),
            ctrl(Qt::Key_Right),
            plain(Qt::Key_Delete)};
        QTest::newRow("words and separators") << QStringLiteral("ab 1,5+2.5  (cd)=e") << walk;
        QTest::newRow("combining marks") << QStringLiteral("e\u0301e\u0301\u0302 x\u0301") << walk;
        QTest::newRow("piled combining marks")
            << QStringLiteral("a") + QString(300, QChar(0x0301)) + QStringLiteral(" b") << walk;
        QTest::newRow("surrogates") << QStringLiteral("1😀2😀😀 🇷🇺") << walk;
        QTest::newRow("right-to-left") << QStringLiteral("12 שלום עולם 34") << walk;
        // The literal is split after \0 and \1 so that the following digit is not read as part of
        // an octal escape. The explicit length of 7 keeps the NUL and the characters after it.
        QTest::newRow("NUL and controls") << QStringView(
                                                 u"1\0"
                                                 u"2\t3\1"
                                                 u"4",
                                                 7)
                                                 .toString()
                                          << walk;
        QTest::newRow("replacement characters") << QStringLiteral("7\uFFFD\uFFFD8") << walk;
    }

    void keysActAsInQLineEdit() {
        QFETCH(QString, tail);
        QFETCH(QList<QKeyCombination>, keys);
        // The field is past the bound by 50 characters, so every step acts on text that the field
        // owns, with the sample tail at the end where the keys work.
        const QString text = Mixed(EntryField::kLongText + 50) + tail;
        const QFont font = Edit1(*form_)->font();
        EntryField field;
        Show(field, font, text);
        QLineEdit reference;
        // The reference gets the unshaped layout, as in the painting test, so moves that depend on
        // layout, such as those through right-to-left runs, are compared against the same layout.
        Show(reference, Unshaped(font), text);
        field.setFocus();
        reference.setFocus();
        QVERIFY(field.HoldsLongText());
        int step = 0;
        for (const QKeyCombination key : keys) {
            QTest::keyClick(&field, key.key(), key.keyboardModifiers());
            QTest::keyClick(&reference, key.key(), key.keyboardModifiers());
            const State seen = StateOf(field);
            const State expected = StateOf(reference);
            // The run stops at the first difference and names the step. After one mismatch, the
            // later states would diverge anyway.
            if (!(seen == expected)) {
                QString message = QStringLiteral("after key %1: %2, not %3")
                                      .arg(step)
                                      .arg(QString::fromUtf8(Describe(seen)))
                                      .arg(QString::fromUtf8(Describe(expected)));
                QFAIL(qPrintable(message));
            }
            ++step;
        }
    }

    // Typing across the bound hands the text over with its caret; falling below hands it back.
    void textCrossesTheBoundBothWays() {
        QLineEdit* edit = Edit1(*form_);
        // The static_cast relies on the form's first edit being an EntryField, which in turn is a
        // QLineEdit.
        auto* field = static_cast<EntryField*>(edit);
        field->SetWholeText(Repeated(QStringLiteral("9"), EntryField::kLongText - 1));
        // The click comes before SetCursorPosition, because a click would move the caret.
        ClickInWindow(edit);
        field->SetCursorPosition(3);
        QVERIFY(!field->HoldsLongText());
        // This makes kLongText characters, which is long by the rule checked at 158. The 5 is
        // inserted at 3, so the caret moves to 4 and the text starts with 999599.
        QTest::keyClick(edit, Qt::Key_5);
        QVERIFY(field->HoldsLongText());
        QCOMPARE(field->CursorPosition(), 4);
        QCOMPARE(field->TextRange(0, 6), QStringLiteral("999599"));
        // Once the field holds the text, QLineEdit's own text is empty.
        QCOMPARE(edit->text(), QString());
        // Deleting the 5 brings the length back to kLongText - 1. The text returns to QLineEdit
        // with the caret at 3, where it was before the 5 was typed.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(!field->HoldsLongText());
        QCOMPARE(edit->text(), Repeated(QStringLiteral("9"), EntryField::kLongText - 1));
        QCOMPARE(edit->cursorPosition(), 3);
    }

    void mousePlacesTheCaretAndSelects() {
        EntryField* field = LongEdit1();
        const QPoint left(40, field->height() / 2);
        const QPoint right(300, field->height() / 2);
        // The field was clicked by LongEdit1, and this click at x=40 must put the caret exactly
        // where PositionAt maps that point, strictly inside the text.
        QTest::mouseClick(field, Qt::LeftButton, {}, left);
        const qsizetype clicked = field->CursorPosition();
        QCOMPARE(clicked, field->PositionAt(left));
        QVERIFY(clicked > 0 && clicked < field->TextSize());
        QVERIFY(field->SelectedText().isEmpty());

        // The drag goes rightward from the same point, so the anchor at the clicked position
        // becomes the start of the selection.
        QTest::mousePress(field, Qt::LeftButton, {}, left);
        QTest::mouseMove(field, right);
        QTest::mouseRelease(field, Qt::LeftButton, {}, right);
        const qsizetype to = field->PositionAt(right);
        QCOMPARE(field->SelectionStart(), clicked);
        QCOMPARE(field->SelectedText(), field->TextRange(clicked, to));
        QVERIFY(!field->SelectedText().isEmpty());

        // A double click selects the word under it, and no space around.
        const QString text = field->Text();
        QTest::mouseDClick(field, Qt::LeftButton, {}, left);
        const qsizetype start = field->SelectionStart();
        const qsizetype end = field->SelectionEnd();
        QVERIFY(start <= clicked && clicked < end);
        QVERIFY(!field->SelectedText().contains(QLatin1Char(' ')));
        // This reads text[start - 1], so the word must not be at the very start. Spaces on both
        // sides show the selection stopped exactly at the word's edges.
        QVERIFY(text[start - 1] == QLatin1Char(' ') && text[end] == QLatin1Char(' '));
    }

    void keyboardSelectsAndTheClipboardCopiesCutsAndPastes() {
        EntryField* field = LongEdit1();
        const QString text = field->Text();
        // LongEdit1 leaves the caret at the end, so Shift+Home selects the whole text.
        QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(field->SelectedText(), text);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), text);

        QTest::keyClick(field, Qt::Key_End);
        // From End, Ctrl+Shift+Left selects the last word. Cutting it must remove exactly that
        // many characters from the end.
        QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
        const QString word = field->SelectedText();
        QVERIFY(!word.isEmpty());
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field->Text(), text.chopped(word.size()));
        QCOMPARE(QApplication::clipboard()->text(), word);
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->Text(), word + text.chopped(word.size()));
        // The paste at Home puts the word first and leaves the caret just after it.
        QCOMPARE(field->CursorPosition(), word.size());
    }

    // A paste that makes a short text long is one step, undone whole.
    void pasteIntoAShortTextIsOneStep() {
        QLineEdit* edit = Edit1(*form_);
        auto* field = static_cast<EntryField*>(edit);
        field->SetWholeText(QStringLiteral("12"));
        ClickInWindow(edit);
        field->SetCursorPosition(1);
        // Inserting this into "12" with the caret at 1 makes the text long in a single paste.
        const QString pasted = Repeated(QStringLiteral("34"), kLong);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(field->HoldsLongText());
        QCOMPARE(field->Text(), "1" + pasted + "2");
        QCOMPARE(field->CursorPosition(), 1 + pasted.size());
        // One Ctrl+Z undoes both the insertion and the move to the long side.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->Text(), QStringLiteral("12"));
    }

    // X11 only: a selection made by the user becomes the primary selection, and the middle
    // button pastes the primary selection where it is clicked.
    void primarySelectionFollowsTheSelectionAndPastes() {
        if (!QApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no primary selection");
        EntryField* field = LongEdit1();
        const QString text = field->Text();
        // From the end, 20 Shift+Left presses select the last 20 characters. Every character in
        // the sample is a single UTF-16 unit.
        for (int i = 0; i < 20; ++i) QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(field->SelectedText(), text.right(20));
        // QTRY_COMPARE polls, giving the primary selection time to update.
        QTRY_COMPARE(QApplication::clipboard()->text(QClipboard::Selection), text.right(20));

        QApplication::clipboard()->setText(QStringLiteral("42"), QClipboard::Selection);
        const QPoint point(60, field->height() / 2);
        // The caret sits at the end, so the paste landing at this point shows the middle button
        // pastes where it is clicked, not at the caret.
        const qsizetype at = field->PositionAt(point);
        QTest::mouseClick(field, Qt::MiddleButton, {}, point);
        QCOMPARE(field->Text(), text.left(at) + "42" + text.mid(at));
    }

    void undoAndRedo() {
        EntryField* field = LongEdit1();
        const QString text = field->Text();
        // The first Ctrl+Z undoes only the Backspace. The second undoes both typed 7s, so
        // consecutive typing counts as one step. Redo then brings the 77 back.
        QTest::keyClicks(field, "77");
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->Text(), text + "7");
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->Text(), text + "77");
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->Text(), text);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->Text(), text + "77");
    }

    // The window's Set and Clear leave nothing to undo, whatever the length, so that the text
    // they replace is freed.
    void displaySetAndClearLeaveNoHistory_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("short") << qsizetype(20);
        QTest::newRow("long") << kLong;
    }
    void displaySetAndClearLeaveNoHistory() {
        QFETCH(qsizetype, size);
        QLineEdit* edit = Edit1(*form_);
        auto* field = static_cast<EntryField*>(edit);
        ClickInWindow(edit);
        form_->Set(Repeated(QStringLiteral("5"), size).toStdString());
        QTest::keyClicks(edit, "12");
        // This text is one character longer than the first and ends in 7, so it cannot be confused
        // with anything an undo could restore.
        form_->Set(std::string(std::size_t(size), '6') + "7");
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form_->Read(), std::string(std::size_t(size), '6') + "7");
        form_->Clear();
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form_->Read(), std::string());
        QVERIFY(!field->HoldsLongText());
        // Clear also returns the field to the short side and leaves QLineEdit's own undo stack
        // empty.
        QVERIFY(!edit->isUndoAvailable());
    }

    void contextMenuActsOnTheWholeText() {
        EntryField* field = LongEdit1();
        QApplication::clipboard()->setText(QStringLiteral("12"));
        // After typing, only Undo has something to act on. With no selection, Cut, Copy and Delete
        // stay disabled, while Paste is enabled by the "12" on the clipboard.
        QTest::keyClicks(field, "5");
        std::unique_ptr<QMenu> menu(field->CreateContextMenu());
        QStringList entries;
        QStringList enabled;
        for (QAction* action : menu->actions()) {
            // Action names are reduced to the text before the tab (the shortcut), with the &
            // mnemonic marks removed. Separators give an empty name, so they show in entries but
            // never in enabled.
            const QString name = action->text().section(QLatin1Char('\t'), 0, 0).remove('&');
            entries << name;
            if (action->isEnabled() && !action->isSeparator()) enabled << name;
        }
        QCOMPARE(entries, QStringList({"Undo", "Redo", "", "Cut", "Copy", "Paste", "Delete", "",
                                       "Select All"}));
        QCOMPARE(enabled, QStringList({"Undo", "Paste", "Select All"}));
        menu->actions().last()->trigger();
        QCOMPARE(field->SelectedText(), field->Text());
        // A second menu is created after Select All. Its seventh action is Delete in the order
        // checked above, and it removes the whole selected text.
        std::unique_ptr<QMenu> selected(field->CreateContextMenu());
        selected->actions().at(6)->trigger();
        QCOMPARE(field->Text(), QString());
    }

    // Dropped text goes where it is dropped, as one step.
    void dropInsertsAtThePoint() {
        EntryField* field = LongEdit1();
        const QString text = field->Text();
        const QPoint point(100, field->height() / 2);
        // The drop point is mapped before the drop, while the text still matches what is painted.
        const qsizetype at = field->PositionAt(point);
        QMimeData data;
        data.setText(QStringLiteral("88"));
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(field, &enter);
        // The drag-enter event must be accepted, or a real drag would never reach the drop.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(field, &drop);
        QCOMPARE(field->Text(), text.left(at) + "88" + text.mid(at));
        // One Ctrl+Z removes both dropped characters, which shows the drop was a single step.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->Text(), text);
    }

    // An input method composes and commits, and sees only the text around the caret.
    void inputMethodComposesAndCommits() {
        EntryField* field = LongEdit1();
        const QString text = field->Text();
        // A preedit string is only painted; repaint draws it, and the text stays unchanged.
        QInputMethodEvent compose(QStringLiteral("ё"), {});
        QApplication::sendEvent(field, &compose);
        field->repaint();
        QCOMPARE(field->Text(), text);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("ё"));
        QApplication::sendEvent(field, &commit);
        QCOMPARE(field->Text(), text + QStringLiteral("ё"));
        const qsizetype around = LongTextEditor::kSurrounding;
        // With the caret at the end, the input method sees the last kSurrounding characters and a
        // caret position equal to their count.
        QCOMPARE(Query(*field, Qt::ImSurroundingText).toString(), field->Text().right(around));
        QCOMPARE(Query(*field, Qt::ImCursorPosition).toInt(), around);
        field->SetCursorPosition(kLong / 2);
        // With the caret at kLong / 2, it sees kSurrounding characters on each side, while
        // ImAbsolutePosition still reports the position in the whole text.
        QCOMPARE(Query(*field, Qt::ImSurroundingText).toString(),
                 field->TextRange(kLong / 2 - around, kLong / 2 + around));
        QCOMPARE(Query(*field, Qt::ImAbsolutePosition).toInt(), kLong / 2);
        const QRect caret = Query(*field, Qt::ImCursorRectangle).toRect();
        QVERIFY(field->rect().intersects(caret));
    }

    void accessibleTextReadsAndEditsTheWholeText() {
        EntryField* field = LongEdit1();
        const QString text = field->Text();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QAccessibleTextInterface* reading = accessible->textInterface();
        QAccessibleEditableTextInterface* editing = accessible->editableTextInterface();
        QVERIFY(reading != nullptr && editing != nullptr);
        QCOMPARE(reading->characterCount(), int(text.size()));
        QCOMPARE(reading->text(0, int(text.size())), text);
        // LongEdit1 put the caret at the end.
        QCOMPARE(reading->cursorPosition(), int(text.size()));
        QCOMPARE(accessible->text(QAccessible::Value), text);
        editing->insertText(3, QStringLiteral("x"));
        QCOMPARE(field->Text(), text.left(3) + "x" + text.mid(3));
        // deleteText(3, 4) removes just the x inserted at 3, restoring the original text.
        editing->deleteText(3, 4);
        QCOMPARE(field->Text(), text);
        reading->setSelection(0, 5, 9);
        int start = 0;
        int end = 0;
        reading->selection(0, &start, &end);
        QCOMPARE(QList<int>({start, end}), QList<int>({5, 9}));
        // Words are found around the offset, as in the whole text.
        int word_start = 0;
        int word_end = 0;
        // The offset lands two characters into the last AVATAR. The word must be found around that
        // offset, with its start two characters back.
        const int in_word = int(text.lastIndexOf(QStringLiteral("AVATAR"))) + 2;
        QCOMPARE(reading->textAtOffset(in_word, QAccessible::WordBoundary, &word_start, &word_end),
                 QStringLiteral("AVATAR"));
        QCOMPARE(word_start, in_word - 2);
        // The caret is at the end, so the last character is in view, and its box maps back to its
        // own offset.
        const QRect box = reading->characterRect(int(text.size()) - 1);
        QVERIFY(!box.isEmpty());
        QCOMPARE(reading->offsetAtPoint(box.center()), int(text.size()) - 1);
    }

private:
    // Edit1 with a long text, focused by a click as a user would, the caret at the end.
    EntryField* LongEdit1() {
        // The text is set before the click, so the click lands on the long text. The caret is then
        // moved to the end, away from wherever the click put it, and the field is repainted at
        // once before any test reads positions from the screen.
        auto* field = static_cast<EntryField*>(Edit1(*form_));
        field->SetWholeText(Mixed(kLong));
        ClickInWindow(field);
        field->SetCursorPosition(field->TextSize());
        field->repaint();
        return field;
    }
};

// The test object is handed out as a QObject, the type that QtTest runs.
std::unique_ptr<QObject> MakeEntryFieldTest() { return std::make_unique<EntryFieldTest>(); }

}  // namespace calc87::testing

#include "entry_field_test.moc"
