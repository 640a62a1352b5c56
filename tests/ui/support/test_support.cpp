#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "ui/boxes/message_text_view.h"

namespace calc87::testing {

namespace {

// Bounds, not expected times: a box comes within a few ticks on a quiet machine, and a
// sanitizer build on a loaded one can take seconds for anything the event loop does.
constexpr int kWindowWaitMs = 60000;
constexpr int kBoxWaitMs = 60000;
// The program places a box again once a window manager's frame is known (app_message_box.cpp);
// one still not placed after this long is looked at as it is, and the checks say where.
constexpr qint64 kPlacedWaitMs = 30000;

// Shown where the program puts every box: centred on its screen's free area.
bool Placed(const QMessageBox& box) {
    const QWindow* window = box.windowHandle();
    return window != nullptr && window->isExposed() &&
           (box.frameGeometry().center() - box.screen()->availableGeometry().center())
                   .manhattanLength() <= 1;
}

}  // namespace

std::unique_ptr<TForm1> ShowForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get(), kWindowWaitMs))
        qWarning("the main window did not activate");
    return form;
}

void SharedFormFixture::initTestCase() {
    form_ = ShowForm();
    // The examples are written for a locale whose decimal separator is the comma.
    form_->setLocale(QLocale(QStringLiteral("ru_RU")));
    edit_ = Edit1(*form_);
    QVERIFY(edit_ != nullptr);
}

QLineEdit* Edit1(const TForm1& form) { return form.findChild<QLineEdit*>(QStringLiteral("Edit1")); }

QPushButton* Key(const TForm1& form, const char* caption) {
    for (QPushButton* key : form.findChildren<QPushButton*>())
        if (key->text() == QString::fromUtf8(caption)) return key;
    qFatal("no key %s", caption);
}

void TypeInWindow(QWidget* window, const char* ascii) {
    for (const char* c = ascii; *c != 0; ++c) QTest::keyClick(window->windowHandle(), *c);
}

void ClickInWindow(QWidget* widget) {
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(widget->window(), widget->rect().center()));
}

QString Repeated(const QString& pattern, qsizetype size) {
    QString text;
    text.reserve(size);
    while (text.size() < size) text += pattern;
    text.truncate(size);
    return text;
}

QString ShownText(const QMessageBox& box) {
    const auto* view = box.findChild<MessageTextView*>();
    return view != nullptr ? view->Message() : box.text();
}

SeenBox Seen(const QMessageBox& box) {
    SeenBox seen;
    seen.seen = true;
    seen.title = box.windowTitle();
    seen.text = ShownText(box);
    seen.in_text_area = box.findChild<MessageTextView*>() != nullptr;
    seen.icon = box.icon();
    seen.buttons = int(box.buttons().size());
    // What the label inside shows, not just what the box was asked for.
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->text() == seen.text) seen.text_format = label->textFormat();
    if (seen.in_text_area) seen.text_format = Qt::PlainText;  // a QPlainTextEdit has no other
    seen.modality = box.windowModality();
    seen.parent = box.parentWidget();
    seen.transient_parent = box.windowHandle()->transientParent();
    seen.frame = box.frameGeometry();
    const QAbstractButton* ok = box.button(QMessageBox::Ok);
    seen.ok = QRect(ok->mapToGlobal(QPoint()), ok->size());
    seen.ok_visible = ok->isVisible() && !ok->visibleRegion().isEmpty();
    seen.ok_focused = ok->hasFocus();
    seen.screen = box.screen()->availableGeometry();
    return seen;
}

SeenBox AnswerBox(const std::function<void()>& action, const std::function<void()>& while_shown) {
    SeenBox seen;
    QTimer poll;
    QElapsedTimer shown;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        if (!shown.isValid()) shown.start();
        if (!Placed(*box) && !shown.hasExpired(kPlacedWaitMs)) return;
        poll.stop();
        seen = Seen(*box);
        if (while_shown) while_shown();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    action();
    if (!seen.seen && !QTest::qWaitFor([&seen] { return seen.seen; }, kBoxWaitMs))
        qWarning("no box came up");
    return seen;
}

}  // namespace calc87::testing
