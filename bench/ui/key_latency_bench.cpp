// In-window key latency: a mouse click on a key until the entry field shows the new text,
// its repaint included. Run with -median N for the median of N runs of each row.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "test_support.h"
#include "ui/window/unit1.h"

class KeyLatencyBench : public calc87::testing::SharedFormFixture {
    Q_OBJECT

private Q_SLOTS:
    void click_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("digit") << "5"
                               << "12,5";
        QTest::newRow("sign") << "+/-"
                              << "12,5";
        QTest::newRow("pending") << "*"
                                 << "12,5";
        QTest::newRow("equals, nothing pending") << "="
                                                 << "12,5";
        QTest::newRow("sine") << "sin(x)"
                              << "0,5";
        QTest::newRow("factorial") << "x!"
                                   << "20";
    }

    void click() {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QPushButton* key = calc87::testing::Key(*form_, caption.toUtf8().constData());
        QBENCHMARK {
            edit_->setText(text);
            QTest::mouseClick(key, Qt::LeftButton);
            edit_->repaint();
        }
        QVERIFY(edit_->text() != text || caption == "=");
    }
};

QTEST_MAIN(KeyLatencyBench)
#include "key_latency_bench.moc"
