// A long text in the entry field of the real window, or in a bare QLineEdit with the field's
// font and size: each step of a user's session with it, timed until the window answers again
// (a zero timer posted after the step has fired and the window has been repainted), with the
// resident memory after the step and its peak during it.
//
//   calc87_long_text_bench calc87|bare digits|ascii|bidi CHARACTERS
//
// One tab-separated line per step, printed as soon as the step is done, so that a run stopped
// midway still tells how far it got: step, milliseconds, RSS after (MB), peak RSS during (MB).
// A step that does not apply to the bare field prints "-". bench/ui/long_text_table.sh runs
// the subjects side by side and makes the table.

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "box_painted.h"
#include "test_support.h"
#include "ui/application.h"
#include "ui/window/unit1.h"

namespace {

// Resident memory now and at its peak since ResetPeak(), in MB, from /proc/self/status.
struct Memory {
    double rss_mb = 0;
    double peak_mb = 0;
};

Memory ReadMemory() {
    Memory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        const auto kilobytes = [&line] { return std::stod(line.substr(line.find(':') + 1)); };
        if (line.rfind("VmRSS:", 0) == 0) memory.rss_mb = kilobytes() / 1024;
        if (line.rfind("VmHWM:", 0) == 0) memory.peak_mb = kilobytes() / 1024;
    }
    return memory;
}

// Linux sets the peak back to the present resident size on "5".
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The texts, made the same way on every run. Each ends where the pattern stops.
QString MakeText(const QString& kind, qsizetype size) {
    QString text;
    text.reserve(size);
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return state >> 8;
    };
    if (kind == QLatin1String("digits")) {
        while (text.size() < size) text += QLatin1String("1234567890");
    } else if (kind == QLatin1String("ascii")) {
        while (text.size() < size) text += QChar(char16_t(0x20 + next() % 95));
    } else {
        // Words of Latin, Hebrew and Arabic script and numbers, in a mixed order.
        const QString words[] = {QStringLiteral("abc"),  QStringLiteral("שלום"),
                                 QStringLiteral("123"),  QStringLiteral("مرحبا"),
                                 QStringLiteral("Text"), QStringLiteral("עברית"),
                                 QStringLiteral("4,5"),  QStringLiteral("نص")};
        while (text.size() < size) {
            text += words[next() % std::size(words)];
            text += QLatin1Char(' ');
        }
    }
    text.truncate(size);
    return text;
}

// Waits until the event loop has handled everything the step posted, then paints the window.
qint64 Answered(const QElapsedTimer& clock, QWidget& window) {
    bool fired = false;
    QTimer::singleShot(0, &window, [&fired] { fired = true; });
    while (!fired) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.repaint();
    return clock.elapsed();
}

void Report(const char* step, qint64 ms) {
    const Memory memory = ReadMemory();
    if (ms < 0)
        std::printf("%s\t-\t%.0f\t%.0f\n", step, memory.rss_mb, memory.peak_mb);
    else
        std::printf("%s\t%lld\t%.0f\t%.0f\n", step, static_cast<long long>(ms), memory.rss_mb,
                    memory.peak_mb);
    std::fflush(stdout);
}

// What each subject does for a step that differs between them: the window's keys, or what
// those keys do to a plain field (they set its whole text).
struct Subject {
    QWidget* window = nullptr;
    QWidget* field = nullptr;
    std::function<QString()> text;
    // Null where the step does not apply.
    std::function<void()> seven, backspace, equals, clear;
};

void Run(const Subject& subject, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    subject.field->setFocus(Qt::OtherFocusReason);
    QElapsedTimer settle;
    settle.start();
    Answered(settle, *subject.window);
    Report("start", 0);

    const auto timed = [&subject](const char* step, const std::function<void()>& action) {
        if (!action) {
            Report(step, -1);
            return;
        }
        ResetPeak();
        QElapsedTimer clock;
        clock.start();
        action();
        Report(step, Answered(clock, *subject.window));
    };
    QWindow* keys_to = subject.window->windowHandle();
    timed("paste", [keys_to] { QTest::keyClick(keys_to, Qt::Key_V, Qt::ControlModifier); });
    if (subject.text().size() != text.size()) qFatal("the paste did not arrive whole");
    timed("typed digit", [keys_to] { QTest::keyClick(keys_to, Qt::Key_5); });
    timed("\"7\"", subject.seven);
    timed("\"<=\"", subject.backspace);
    if (subject.equals) {
        // The box that "=" brings up is its answer.
        ResetPeak();
        QElapsedTimer clock;
        calc87::bench::FirstPaintOfABox painted(clock);
        qApp->installEventFilter(&painted);
        clock.start();
        subject.equals();
        qApp->removeEventFilter(&painted);
        const qint64 ms =
            painted.Seen() ? painted.Milliseconds() : Answered(clock, *subject.window);
        Answered(settle, *subject.window);
        Report("\"=\"", ms);
    } else {
        Report("\"=\"", -1);
    }
    subject.field->setFocus(Qt::OtherFocusReason);
    Answered(settle, *subject.window);
    timed("Ctrl+A", [keys_to] { QTest::keyClick(keys_to, Qt::Key_A, Qt::ControlModifier); });
    timed("Ctrl+C", [keys_to] { QTest::keyClick(keys_to, Qt::Key_C, Qt::ControlModifier); });
    if (QGuiApplication::clipboard()->text().size() != subject.text().size())
        qFatal("Ctrl+C did not copy the whole text");
    timed("\"C\"", subject.clear);
    if (!subject.text().isEmpty()) qFatal("\"C\" left text behind");
}

}  // namespace

int main(int argc, char* argv[]) {
    calc87::Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4 ||
        (args[1] != QLatin1String("calc87") && args[1] != QLatin1String("bare"))) {
        std::fprintf(stderr, "usage: %s calc87|bare digits|ascii|bidi CHARACTERS\n", argv[0]);
        return 2;
    }
    const QString text = MakeText(args[2], args[3].toLongLong());

    auto form = calc87::testing::ShowForm();
    auto* edit1 = form->findChild<QWidget*>(QStringLiteral("Edit1"));
    if (edit1 == nullptr) qFatal("no Edit1");
    Subject subject;
    std::unique_ptr<QLineEdit> bare;
    if (args[1] == QLatin1String("calc87")) {
        subject.window = form.get();
        subject.field = edit1;
        subject.text = [&form] { return QString::fromStdString(form->Read()); };
        const auto click = [&form](const char* caption) {
            QPushButton* key = calc87::testing::Key(*form, caption);
            return [key] { QTest::mouseClick(key, Qt::LeftButton); };
        };
        subject.seven = click("7");
        subject.backspace = click("<=");
        subject.equals = click("=");
        subject.clear = click("C");
    } else {
        bare = std::make_unique<QLineEdit>();
        bare->setFont(edit1->font());
        bare->resize(edit1->size());
        bare->setMaxLength(std::numeric_limits<int>::max());
        form.reset();
        bare->show();
        bare->activateWindow();
        if (!QTest::qWaitForWindowActive(bare.get())) qWarning("the field did not activate");
        QLineEdit* line = bare.get();
        subject.window = line;
        subject.field = line;
        subject.text = [line] { return line->text(); };
        subject.seven = [line] { line->setText(line->text() + QLatin1Char('7')); };
        subject.backspace = [line] { line->setText(line->text().chopped(1)); };
        subject.clear = [line] { line->clear(); };
    }
    Run(subject, text);
    return 0;
}
