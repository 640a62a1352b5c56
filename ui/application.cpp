#include "ui/application.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <clocale>
#include <string_view>

#include "core/faults.h"
#include "ui/accessibility/accessible_language.h"
#include "ui/boxes/app_message_box.h"
#include "ui/window/entry_field.h"
#include "ui/window/freed_memory.h"

namespace calc87 {

namespace {

// argv[0] rather than applicationFilePath(): a symlink named CALC.EXE is titled "Calc",
// as the name it was started under.
QString StartedAs() {
    const QString argv0 = QCoreApplication::arguments().value(0);
    return QFileInfo(argv0.isEmpty() ? QCoreApplication::applicationFilePath() : argv0).fileName();
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    std::setlocale(LC_NUMERIC, "C");
    InstallAccessibleLanguage(QLocale::system());
    title_ = ApplicationTitle(StartedAs());
    // The Wayland app id: the desktop entry's name, whose icon and name desktops then show.
    setDesktopFileName(QStringLiteral("org.calc87.Calc87"));
    // Decoded here: given a file name without a suffix, as the resource's is, QIcon loads the
    // MIME database to find which icon engine reads it.
    setWindowIcon(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/MAINICON"), "PNG"))));
}

int Application::Run(const std::function<std::unique_ptr<QWidget>()>& create_main_form) {
    std::unique_ptr<QWidget> main_form;
    try {
        main_form = create_main_form();
    } catch (const calc::Exception& failure) {
        ShowException(failure.Message());
        return 1;
    } catch (const std::exception& failure) {
        ShowException(failure.what());
        return 1;
    } catch (...) {
        ShowException(std::string());
        return 1;
    }
    main_form->show();
    // Without a window manager nobody else activates it, and the field must take typing at once.
    main_form->activateWindow();
    return exec();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // An exception crossing Qt's event loop would end the program.
    try {
        return QApplication::notify(receiver, event);
    } catch (const calc::Exception& failure) {
        // The whole message: a text from the display may hold NUL bytes, where what() ends.
        ShowException(failure.Message(), WindowOf(receiver));
    } catch (const std::exception& failure) {
        ShowException(failure.what(), WindowOf(receiver));
    } catch (...) {
        ShowException(std::string(), WindowOf(receiver));
    }
    return true;
}

QString ApplicationTitle(const QString& file_name) {
    QString title = file_name.section(QLatin1Char('.'), 0, 0);
    const qsizetype first = title.isEmpty() || !title.front().isHighSurrogate() ? 1 : 2;
    return title.left(first) + title.mid(first).toLower();
}

namespace {

bool NeedsClosingPeriod(std::string_view message) {
    return !message.empty() && static_cast<unsigned char>(message.back()) > '.';
}

}  // namespace

std::string WithClosingPeriod(std::string message) {
    if (NeedsClosingPeriod(message)) message += '.';
    return message;
}

void ShowException(const std::string& message, QWidget* owner) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    // Decoded straight into a text with room for the period: a message that quotes the display
    // can be megabytes long.
    QString text(qsizetype(message.size()) + 1, Qt::Uninitialized);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QChar* end = utf8.appendToBuffer(text.data(), message);
    if (NeedsClosingPeriod(message)) *end++ = u'.';
    text.truncate(end - text.constData());
    AppMessageBox(text, app ? app->Title() : QString(), kMbIconError, owner);
    // The box's copies of a long message are freed by now, the failure's own once it is caught.
    if (qsizetype(message.size()) >= EntryField::kLongText)
        QTimer::singleShot(0, QCoreApplication::instance(), &ReturnFreedMemory);
}

QWidget* WindowOf(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (const auto* window = qobject_cast<QWindow*>(receiver)) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto of = std::find_if(windows.begin(), windows.end(),
                                     [window](QWidget* w) { return w->windowHandle() == window; });
        widget = of != windows.end() ? *of : nullptr;
    }
    while (widget != nullptr) {
        widget = widget->window();
        if (widget->windowType() != Qt::Popup || widget->parentWidget() == nullptr) break;
        widget = widget->parentWidget();
    }
    return widget;
}

}  // namespace calc87
