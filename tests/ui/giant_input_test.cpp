// Huge texts in the real window's entry field. Every key on texts just past the field's
// long-text bound: the window answers, a text that is no number gets the conversion message
// with the whole text, and markup or printf directives in it show literally. Bad input of that
// size through the core's 8-bit display. Then one 10 MB text: pasted as one step, edited,
// copied, set and cleared through the window, and its memory given back. Larger sizes and the
// time each step takes are the benchmark's.

#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "test_support.h"
#include "ui/application.h"
#include "ui/window/entry_field.h"
#include "ui/window/unit1.h"

namespace {

using calc87::EntryField;

// Clicks `key` and answers the error box, if one comes up, at once: the fixture's answerer
// waits for a box that may come later, and most keys bring none here.
calc87::testing::SeenBox ClickAnsweringBox(QPushButton* key) {
    calc87::testing::SeenBox box;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr || !shown->isVisible()) return;
        poll.stop();
        box = calc87::testing::Seen(*shown);
        shown->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    QTest::mouseClick(key, Qt::LeftButton);
    return box;
}

// Memory the program holds: what the allocator has handed out, and the resident set, after
// asking the allocator to give back what it can, or as the program left it. Under
// AddressSanitizer freed memory is held back on purpose, so there is nothing to measure.
struct Held {
    qint64 allocated = 0;
    qint64 resident = 0;
};

#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif

enum class Trim { kFirst, kNo };

Held MemoryHeld(Trim trim) {
    Held held;
#if defined(__GLIBC__)
    if (trim == Trim::kFirst) malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    held.allocated = qint64(info.uordblks + info.hblkhd);
#endif
    std::ifstream statm("/proc/self/statm");
    qint64 pages = 0;
    statm >> pages >> pages;
    held.resident = pages * sysconf(_SC_PAGESIZE);
    return held;
}

constexpr qint64 kMegabyte = 1000 * 1000;

}  // namespace

class GiantInputTest : public calc87::testing::SharedFormFixture {
    Q_OBJECT

private Q_SLOTS:
    // One test function per text, which CTest runs side by side.
    void digits_data() { AddRows(QStringLiteral("1234567890")); }
    void digits() { EveryKey(); }
    // Markup and printf directives, which must show literally.
    void markup_data() { AddRows(QStringLiteral("<b>x</b><img src=x>%s%n ")); }
    void markup() { EveryKey(); }

    // Bytes that are no UTF-8, NUL, both directions, marks piled on one letter: shown, edited
    // and rejected whole by the core, never a crash or a hang.
    void badInput_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Longer in bytes than in characters.
        const qsizetype size = 2 * EntryField::kLongText;
        QTest::newRow("NUL bytes") << QByteArray("12\0003\0", 5).repeated(size / 5 + 1);
        QTest::newRow("invalid UTF-8")
            << QByteArray("1\xff\xfe\xc3(\xe2\x82\xed\xa0\x80\xf4\x90\x80\x80")
                   .repeated(size / 16 + 1);
        QTest::newRow("right-to-left and left-to-right")
            << QStringLiteral("12 שלום 3,5 مرحبا abc ").repeated(size / 20 + 1).toUtf8();
        QTest::newRow("piled combining marks")
            << (QByteArray("7") + QString(int(size), QChar(0x0301)).toUtf8());
    }
    void badInput() {
        QFETCH(QByteArray, bytes);
        form_->Set(bytes.toStdString());
        auto* field = static_cast<EntryField*>(edit_);
        QVERIFY(field->HoldsLongText());
        const std::string shown = form_->Read();
        QVERIFY(QString::fromUtf8(shown).toUtf8().toStdString() == shown);
        const QString text = field->Text();
        calc87::testing::ClickInWindow(field);
        for (const Qt::Key key : {Qt::Key_End, Qt::Key_Left, Qt::Key_Home, Qt::Key_Right})
            QTest::keyClick(field, key, Qt::ControlModifier);
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Z})
            QTest::keyClick(field, key, key == Qt::Key_Z ? Qt::ControlModifier : Qt::NoModifier);
        field->repaint();
        for (const char* caption : {"=", "<=", "7", "x^2"}) {
            const calc87::testing::SeenBox box = ClickAnsweringBox(Key(caption));
            if (box.seen) QVERIFY(box.text.startsWith(QLatin1Char('\'')));
        }
        ClickAnsweringBox(Key("C"));
        QCOMPARE(form_->Read(), std::string());
    }

    // One 10 MB text through every path that edits it, then "C": the memory is given back.
    void tenMegabytes() {
        auto* field = static_cast<EntryField*>(edit_);
        field->SetWholeText(QString());
        const QString text =
            calc87::testing::Repeated(QStringLiteral("1234567890"), 10 * kMegabyte);
        QApplication::clipboard()->setText(text);
        const Held before = MemoryHeld(Trim::kFirst);

        calc87::testing::ClickInWindow(field);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(field->HoldsLongText());
        QVERIFY(field->Text() == text);
        QTest::keyClick(field, Qt::Key_7);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(field->Text() == text.chopped(1));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(field->Text() == text);
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->SelectionEnd(), text.size());
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->text() == text);
        // The paste, undone whole and done again.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(field->Text().isEmpty());
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(field->Text() == text);

        // The window's keys read and set the display through the core.
        QVERIFY(!ClickAnsweringBox(Key("7")).seen);
        QCOMPARE(form_->Read().size(), std::size_t(text.size() + 1));
        QVERIFY(!ClickAnsweringBox(Key("<=")).seen);
        QVERIFY(field->Text() == text);
        field->repaint();
        // The box's copies of the text leave the allocator's heap in pieces it keeps.
        QVERIFY(ClickAnsweringBox(Key("=")).seen);
        // Lets go of the copy Ctrl+C made.
        QApplication::clipboard()->setText(text);
        QVERIFY(!ClickAnsweringBox(Key("C")).seen);
        QCOMPARE(form_->Read(), std::string());

        // The field gives the memory back itself, once the key is done.
        QCoreApplication::processEvents();
        const Held after = MemoryHeld(Trim::kNo);
        qInfo("held before the paste: %lld MB allocated, %lld MB resident; after \"C\": %lld, %lld",
              before.allocated / kMegabyte, before.resident / kMegabyte,
              after.allocated / kMegabyte, after.resident / kMegabyte);
        if (!kMemoryMeasured) QSKIP("freed memory is held back under this allocator");
        QVERIFY(after.allocated <= before.allocated + 10 * kMegabyte);
        QVERIFY(after.resident <= before.resident + 10 * kMegabyte);
    }

private:
    QPushButton* Key(const char* caption) const { return calc87::testing::Key(*form_, caption); }

    // One row per text size and key, just past the bound and twice that.
    void AddRows(const QString& pattern) {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        for (const qsizetype size : {EntryField::kLongText + 1, 2 * EntryField::kLongText}) {
            const QString text = calc87::testing::Repeated(pattern, size);
            for (QPushButton* key : form_->findChildren<QPushButton*>())
                QTest::addRow("%lld characters, %s", qint64(size), qPrintable(key->text()))
                    << text << key->text();
        }
    }

    void EveryKey() {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        const QString expected =
            QLatin1Char('\'') + text + QLatin1String("' is not a valid floating point value.");
        QPushButton* key = calc87::testing::Key(*form_, caption.toUtf8().constData());
        auto* field = static_cast<EntryField*>(edit_);
        QApplication::clipboard()->setText(text);
        field->SetWholeText(QString());
        field->Paste();
        QCOMPARE(field->Text(), text);
        const calc87::testing::SeenBox box = ClickAnsweringBox(key);
        // The keys that need no number edit the text; the others reject it whole.
        if (box.seen) {
            QVERIFY2(box.text == expected, qPrintable(caption));
            QCOMPARE(box.text_format, Qt::PlainText);
        }
    }
};

int main(int argc, char* argv[]) {
    calc87::Application app(argc, argv);
    GiantInputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "giant_input_test.moc"
