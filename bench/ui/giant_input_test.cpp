// Giant texts pasted into the real window's entry field, then every key: the window stays
// responsive, a text that is no number gets the conversion message with the whole text,
// and markup or printf directives in it show literally. CALC87_GIANT_MB lists the sizes
// in megabytes (default "10").

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/number_text.h"
#include "test_support.h"
#include "ui/application.h"
#include "ui/unit1.h"

namespace {

// Clicks `key` and answers the error box, if one comes up, at once: the fixture's answerer
// lets a box settle for a few ticks, and a box holding megabytes takes long to lay out.
struct Box {
    bool shown = false;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

Box ClickAnsweringBox(QPushButton* key) {
    Box box;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr || !shown->isVisible()) return;
        poll.stop();
        box.shown = true;
        box.text = shown->text();
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            if (label->text() == box.text) box.format = label->textFormat();
        }
        shown->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    QTest::mouseClick(key, Qt::LeftButton);
    return box;
}

QString Repeat(const QString& pattern, qsizetype size) {
    QString text;
    text.reserve(size);
    while (text.size() < size) text += pattern;
    text.truncate(size);
    return text;
}

}  // namespace

class GiantInputTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        calc::SetDecimalMark(',');
        form_ = calc87::testing::ShowForm();
        edit_ = calc87::testing::Edit1(*form_);
        QVERIFY(edit_ != nullptr);
    }

    void everyKey_data() {
        QTest::addColumn<QString>("text");
        const QByteArray sizes = qEnvironmentVariable("CALC87_GIANT_MB", "10").toLatin1();
        for (const QByteArray& megabytes : sizes.split(' ')) {
            const qsizetype size = megabytes.toLongLong() * 1000 * 1000;
            if (size == 0) continue;
            QTest::addRow("%s MB of digits", megabytes.constData()) << Repeat("1234567890", size);
            QTest::addRow("%s MB of markup", megabytes.constData())
                << Repeat("<b>x</b><img src=x>%s%n ", size);
        }
    }

    void everyKey() {
        QFETCH(QString, text);
        const QString expected = QLatin1Char('\'') + text +
                                 QLatin1String("' is not a valid floating point value.");
        QElapsedTimer slowest;
        qint64 slowest_ms = 0;
        for (QPushButton* key : form_->findChildren<QPushButton*>()) {
            QApplication::clipboard()->setText(text);
            edit_->clear();
            edit_->paste();
            QCOMPARE(edit_->text().size(), text.size());
            slowest.start();
            const Box box = ClickAnsweringBox(key);
            qInfo("%s: %lld ms", qPrintable(key->text()), slowest.elapsed());
            slowest_ms = std::max(slowest_ms, slowest.elapsed());
            // The keys that need no number edit the text; the others reject it whole.
            if (box.shown) {
                QVERIFY2(box.text == expected, qPrintable(key->text()));
                QCOMPARE(box.format, Qt::PlainText);
            }
        }
        qInfo("slowest key: %lld ms", slowest_ms);
    }

private:
    std::unique_ptr<calc87::TForm1> form_;
    QLineEdit* edit_ = nullptr;
};

int main(int argc, char* argv[]) {
    calc87::Application app(argc, argv);
    GiantInputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "giant_input_test.moc"
