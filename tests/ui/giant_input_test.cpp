// Giant texts pasted into the real window's entry field, then every key: the window stays
// responsive, a text that is no number gets the conversion message with the whole text,
// and markup or printf directives in it show literally. CALC87_GIANT_MB lists the sizes
// in megabytes (default "1"; "10" takes about ten minutes).

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "test_support.h"
#include "ui/application.h"
#include "ui/window/unit1.h"

namespace {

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

    void cleanupTestCase() {
        qInfo("slowest key: %lld ms (%s)", slowest_ms_, qPrintable(slowest_));
    }

private:
    // One row per size and key, so that each row has the test function's whole time limit.
    void AddRows(const QString& pattern) {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        const QByteArray sizes = qEnvironmentVariable("CALC87_GIANT_MB", "1").toLatin1();
        for (const QByteArray& megabytes : sizes.split(' ')) {
            const qsizetype size = megabytes.toLongLong() * 1000 * 1000;
            if (size == 0) continue;
            const QString text = calc87::testing::Repeated(pattern, size);
            for (QPushButton* key : form_->findChildren<QPushButton*>())
                QTest::addRow("%s MB, %s", megabytes.constData(), qPrintable(key->text()))
                    << text << key->text();
        }
    }

    void EveryKey() {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        const QString expected =
            QLatin1Char('\'') + text + QLatin1String("' is not a valid floating point value.");
        QPushButton* key = calc87::testing::Key(*form_, caption.toUtf8().constData());
        QApplication::clipboard()->setText(text);
        edit_->clear();
        edit_->paste();
        QCOMPARE(edit_->text().size(), text.size());
        QElapsedTimer clock;
        clock.start();
        const calc87::testing::SeenBox box = ClickAnsweringBox(key);
        const qint64 ms = clock.elapsed();
        qInfo("%s: %lld ms", qPrintable(caption), ms);
        if (ms > slowest_ms_) {
            slowest_ms_ = ms;
            slowest_ = QStringLiteral("%1, %2").arg(QString::fromUtf8(QTest::currentTestFunction()),
                                                    QString::fromUtf8(QTest::currentDataTag()));
        }
        // The keys that need no number edit the text; the others reject it whole.
        if (box.seen) {
            QVERIFY2(box.text == expected, qPrintable(caption));
            QCOMPARE(box.text_format, Qt::PlainText);
        }
    }

    qint64 slowest_ms_ = 0;
    QString slowest_;
};

int main(int argc, char* argv[]) {
    calc87::Application app(argc, argv);
    GiantInputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "giant_input_test.moc"
