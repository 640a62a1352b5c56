// A long error message, from the click on "=" until its box has been painted: the entry field
// holds a text that is no number, of 1 or 10 MB (CALC87_BOX_MB lists the sizes, default
// "1 10"), with spaces or without. Each row reports the median of CALC87_BOX_RUNS clicks
// (default 5) as its result, in milliseconds of wall time.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "box_painted.h"
#include "test_support.h"
#include "ui/application.h"
#include "ui/window/unit1.h"

class MessageBoxBench : public calc87::testing::SharedFormFixture {
    Q_OBJECT

private Q_SLOTS:
    void clickToBoxPainted_data() {
        QTest::addColumn<QString>("text");
        const QByteArray sizes = qEnvironmentVariable("CALC87_BOX_MB", "1 10").toLatin1();
        for (const QByteArray& megabytes : sizes.split(' ')) {
            const qsizetype size = megabytes.toLongLong() * 1000 * 1000;
            if (size == 0) continue;
            QTest::addRow("%s MB with spaces", megabytes.constData())
                << calc87::testing::Repeated(QStringLiteral("ab "), size);
            QTest::addRow("%s MB without a space", megabytes.constData())
                << calc87::testing::Repeated(QStringLiteral("x"), size);
        }
    }

    void clickToBoxPainted() {
        QFETCH(QString, text);
        // The field's own cost of taking and drawing the text is not part of the figure.
        edit_->setText(text);
        edit_->repaint();
        QPushButton* equals = calc87::testing::Key(*form_, "=");
        const int runs = qEnvironmentVariableIsSet("CALC87_BOX_RUNS")
                             ? std::max(1, qEnvironmentVariableIntValue("CALC87_BOX_RUNS"))
                             : 5;
        std::vector<qint64> times;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            calc87::bench::FirstPaintOfABox painted(clock);
            qApp->installEventFilter(&painted);
            clock.start();
            QTest::mouseClick(equals, Qt::LeftButton);
            qApp->removeEventFilter(&painted);
            QVERIFY(painted.Seen() && painted.Milliseconds() >= 0);
            times.push_back(painted.Milliseconds());
            qInfo("run %d: %lld ms", run + 1, painted.Milliseconds());
        }
        std::sort(times.begin(), times.end());
        QTest::setBenchmarkResult(qreal(times[times.size() / 2]), QTest::WalltimeMilliseconds);
        QCOMPARE(edit_->text().size(), text.size());
    }
};

int main(int argc, char* argv[]) {
    calc87::Application app(argc, argv);
    MessageBoxBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "message_box_bench.moc"
