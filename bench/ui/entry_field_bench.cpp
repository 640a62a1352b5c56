// The entry field with huge texts: from a key's click or a keystroke until the field has been
// repainted, on 1 MB and 10 MB of digits; a 200 KB paste until the field shows it, and followed
// by "=" until the fault box has been painted. Run with -median N for the median of N runs of each
// row.

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "test_support.h"
#include "ui/application.h"
#include "ui/window/unit1.h"

namespace {

QString Digits(qsizetype size) {
    QString text;
    text.reserve(size + 10);
    while (text.size() < size) text += QLatin1String("1234567890");
    text.truncate(size);
    return text;
}

// Counts the paint events a widget gets, so that a row proves it timed a repaint.
class PaintCounter : public QObject {
public:
    int paints = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// What a step is: a click on a key, or keys typed into the field.
enum class Step { kClick, kType, kLeft, kShiftLeft, kIdleFrame };

}  // namespace

class EntryFieldBench : public calc87::testing::SharedFormFixture {
    Q_OBJECT

private Q_SLOTS:
    void key_data() {
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("caption");
        for (const int megabytes : {1, 10}) {
            const auto row = [megabytes](const char* what, Step step, const char* caption) {
                QTest::addRow("%d MB, %s", megabytes, what)
                    << megabytes << int(step) << QString::fromUtf8(caption);
            };
            row("digit key", Step::kClick, "5");
            row("comma key", Step::kClick, ",");
            row("backspace key", Step::kClick, "<=");
            row("typed digit", Step::kType, "");
            row("caret left", Step::kLeft, "");
            row("select left", Step::kShiftLeft, "");
            row("caret blink", Step::kIdleFrame, "");
        }
    }

    void key() {
        QFETCH(int, megabytes);
        QFETCH(int, step);
        QFETCH(QString, caption);
        edit_->setText(Digits(qsizetype(megabytes) * 1000 * 1000));
        QPushButton* key =
            caption.isEmpty() ? nullptr : calc87::testing::Key(*form_, qPrintable(caption));
        if (key == nullptr) {
            edit_->setFocus(Qt::MouseFocusReason);
            edit_->end(false);
        }
        edit_->installEventFilter(&paints_);
        QCoreApplication::processEvents();
        const int paints_before = paints_.paints;
        QBENCHMARK {
            switch (Step(step)) {
                case Step::kClick:
                    QTest::mouseClick(key, Qt::LeftButton);
                    break;
                case Step::kType:
                    QTest::keyClick(edit_, Qt::Key_7);
                    break;
                case Step::kLeft:
                    QTest::keyClick(edit_, Qt::Key_Left);
                    break;
                case Step::kShiftLeft:
                    QTest::keyClick(edit_, Qt::Key_Left, Qt::ShiftModifier);
                    break;
                case Step::kIdleFrame:
                    edit_->update();
                    break;
            }
            // The field's repaint comes from the event loop, as it does for a user.
            QCoreApplication::processEvents();
        }
        QVERIFY2(paints_.paints > paints_before, "the field was not repainted");
    }

    // 200 KB pasted through the clipboard into the empty field, until the field shows it.
    void paste() {
        const QString text = Digits(200 * 1000);
        QApplication::clipboard()->setText(text);
        edit_->setFocus(Qt::MouseFocusReason);
        QBENCHMARK {
            edit_->clear();
            QCoreApplication::processEvents();
            edit_->paste();
            QCoreApplication::processEvents();
        }
        QCOMPARE(edit_->text(), text);
    }

    // The paste through the clipboard, "=" and the fault box that follows, up to its first
    // frame.
    void pasteThenEquals() {
        const QString text = Digits(200 * 1000) + QLatin1Char('x');
        QPushButton* equals = calc87::testing::Key(*form_, "=");
        QApplication::clipboard()->setText(text);
        QBENCHMARK {
            edit_->clear();
            edit_->paste();
            const bool boxed = ClickUntilBoxPainted(equals);
            QVERIFY(boxed);
        }
        QCOMPARE(edit_->text(), text);
    }

private:
    // Clicks `key`, waits for the modal box it brings up to be painted once and closes it.
    bool ClickUntilBoxPainted(QPushButton* key) {
        bool painted = false;
        struct BoxPaint : QObject {
            bool* painted;
            bool eventFilter(QObject* watched, QEvent* event) override {
                QWidget* modal = QApplication::activeModalWidget();
                auto* widget = qobject_cast<QWidget*>(watched);
                if (event->type() == QEvent::Paint && modal != nullptr && widget != nullptr &&
                    widget->window() == modal && !*painted) {
                    *painted = true;
                    // After this paint: the box's first frame is then done.
                    QTimer::singleShot(0, modal, [modal] {
                        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->accept();
                    });
                }
                return QObject::eventFilter(watched, event);
            }
        } filter;
        filter.painted = &painted;
        qApp->installEventFilter(&filter);
        QTest::mouseClick(key, Qt::LeftButton);
        qApp->removeEventFilter(&filter);
        return painted;
    }

    PaintCounter paints_;
};

int main(int argc, char* argv[]) {
    calc87::Application app(argc, argv);
    EntryFieldBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "entry_field_bench.moc"
