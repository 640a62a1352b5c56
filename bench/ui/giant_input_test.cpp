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
    // One row per text and key, so that each row has the test function's whole time limit.
    void everyKey_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        const QByteArray sizes = qEnvironmentVariable("CALC87_GIANT_MB", "1").toLatin1();
        for (const QByteArray& megabytes : sizes.split(' ')) {
            const qsizetype size = megabytes.toLongLong() * 1000 * 1000;
            if (size == 0) continue;
            const struct {
                const char* name;
                QString text;
            } texts[] = {
                {"digits", calc87::testing::Repeated(QStringLiteral("1234567890"), size)},
                {"markup",
                 calc87::testing::Repeated(QStringLiteral("<b>x</b><img src=x>%s%n "), size)},
            };
            for (const auto& text : texts)
                for (QPushButton* key : form_->findChildren<QPushButton*>())
                    QTest::addRow("%s MB of %s, %s", megabytes.constData(), text.name,
                                  qPrintable(key->text()))
                        << text.text << key->text();
        }
    }

    void everyKey() {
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
            slowest_ = QString::fromUtf8(QTest::currentDataTag());
        }
        // The keys that need no number edit the text; the others reject it whole.
        if (box.seen) {
            QVERIFY2(box.text == expected, qPrintable(caption));
            QCOMPARE(box.text_format, Qt::PlainText);
        }
    }

    void cleanupTestCase() {
        qInfo("slowest key: %lld ms (%s)", slowest_ms_, qPrintable(slowest_));
    }

private:
    qint64 slowest_ms_ = 0;
    QString slowest_;
};

int main(int argc, char* argv[]) {
    calc87::Application app(argc, argv);
    GiantInputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "giant_input_test.moc"
