#include "ui/window/unit1.h"

#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStringEncoder>
#include <QWindow>
#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>

#include "core/key_table.h"
#include "ui/accessibility/accessibility.h"
#include "ui/accessibility/display_announcer.h"
#include "ui/boxes/app_message_box.h"
#include "ui/qt_seam/x11_frame.h"
#include "ui/window/decimal_mark.h"
#include "ui/window/entry_field.h"

namespace calc87 {

namespace {

enum class KeyFont { kWindow, kSmall };

using calc::Calculator;

// One row per key, in creation and tab order; the caption is the core's for the operation. The
// name and description are what a screen reader says, in English and translated: for the ear,
// short, and without the punctuation it reads out at its default level (":" is "colon").
struct KeyRow {
    const char* name;
    void (Calculator::*operation)();
    int left, top, width, height;
    KeyFont font;
    const char* accessible_name;
    const char* accessible_description;
};

constexpr KeyRow kKeys[] = {
    {"Button1", &Calculator::Digit7, 24, 64, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "seven"), QT_TRANSLATE_NOOP("Keys", "appends the digit 7")},
    {"Button2", &Calculator::Digit8, 80, 64, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "eight"), QT_TRANSLATE_NOOP("Keys", "appends the digit 8")},
    {"Button3", &Calculator::Digit9, 136, 64, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "nine"), QT_TRANSLATE_NOOP("Keys", "appends the digit 9")},
    {"Button4", &Calculator::Digit4, 24, 112, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "four"), QT_TRANSLATE_NOOP("Keys", "appends the digit 4")},
    {"Button5", &Calculator::Digit5, 80, 112, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "five"), QT_TRANSLATE_NOOP("Keys", "appends the digit 5")},
    {"Button6", &Calculator::Digit6, 136, 112, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "six"), QT_TRANSLATE_NOOP("Keys", "appends the digit 6")},
    {"Button7", &Calculator::Digit1, 24, 160, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "one"), QT_TRANSLATE_NOOP("Keys", "appends the digit 1")},
    {"Button8", &Calculator::Digit2, 80, 160, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "two"), QT_TRANSLATE_NOOP("Keys", "appends the digit 2")},
    {"Button9", &Calculator::Digit3, 136, 160, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "three"), QT_TRANSLATE_NOOP("Keys", "appends the digit 3")},
    {"Button10", &Calculator::Digit0, 24, 208, 105, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "zero"), QT_TRANSLATE_NOOP("Keys", "appends the digit 0")},
    {"Button11", &Calculator::Add, 192, 64, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "plus"),
     QT_TRANSLATE_NOOP("Keys", "starts adding to the number on the display")},
    {"Button12", &Calculator::Subtract, 192, 112, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "minus"),
     QT_TRANSLATE_NOOP("Keys", "starts subtracting from the number on the display")},
    {"Button13", &Calculator::Multiply, 192, 160, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "times"),
     QT_TRANSLATE_NOOP("Keys", "starts multiplying the number on the display")},
    {"Button14", &Calculator::Divide, 192, 208, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "divided by"),
     QT_TRANSLATE_NOOP("Keys", "starts dividing the number on the display")},
    {"Button15", &Calculator::Equals, 24, 256, 105, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "equals"),
     QT_TRANSLATE_NOOP("Keys", "completes the started operations and shows the result")},
    // Named for what its comma is in the locale: CommaKeySpeech.
    {"Button16", &Calculator::Comma, 136, 208, 49, 41, KeyFont::kWindow, nullptr, nullptr},
    {"Button17", &Calculator::ChangeSign, 136, 256, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "change sign"),
     QT_TRANSLATE_NOOP("Keys", "changes the sign of the number on the display")},
    {"Button18", &Calculator::Cos, 248, 64, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "cosine"),
     QT_TRANSLATE_NOOP("Keys", "cosine of the number in radians")},
    {"Button19", &Calculator::Sin, 248, 112, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "sine"), QT_TRANSLATE_NOOP("Keys", "sine of the number in radians")},
    {"Button20", &Calculator::Tg, 248, 160, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "tangent"),
     QT_TRANSLATE_NOOP("Keys", "tangent of the number in radians")},
    {"Button21", &Calculator::Ctg, 248, 208, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "cotangent"),
     QT_TRANSLATE_NOOP("Keys", "cotangent of the number in radians")},
    {"Button22", &Calculator::Square, 304, 64, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "square"), QT_TRANSLATE_NOOP("Keys", "squares the number")},
    {"Button23", &Calculator::Cube, 304, 112, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "cube"), QT_TRANSLATE_NOOP("Keys", "cubes the number")},
    {"Button24", &Calculator::Power, 304, 160, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "power"),
     QT_TRANSLATE_NOOP("Keys", "starts raising the number on the display to a power")},
    {"Button25", &Calculator::Sqrt, 304, 208, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "square root"),
     QT_TRANSLATE_NOOP("Keys", "square root of the number")},
    {"Button26", &Calculator::Root, 304, 256, 49, 41, KeyFont::kSmall,
     QT_TRANSLATE_NOOP("Keys", "root of degree y"),
     QT_TRANSLATE_NOOP("Keys", "starts taking a root of the number on the display")},
    {"Button27", &Calculator::Pi, 192, 256, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "pi"), QT_TRANSLATE_NOOP("Keys", "shows the number pi")},
    {"Button28", &Calculator::E, 248, 256, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "number e"), QT_TRANSLATE_NOOP("Keys", "shows the number e")},
    {"Button29", &Calculator::ToRadians, 24, 304, 105, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "to radians"),
     QT_TRANSLATE_NOOP("Keys", "converts degrees to radians")},
    {"Button30", &Calculator::ToDegrees, 136, 304, 105, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "to degrees"),
     QT_TRANSLATE_NOOP("Keys", "converts radians to degrees")},
    {"Button31", &Calculator::TenToX, 248, 304, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "ten to the power x"),
     QT_TRANSLATE_NOOP("Keys", "raises ten to the power of the number")},
    {"Button32", &Calculator::Percent, 304, 304, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "percent"),
     QT_TRANSLATE_NOOP("Keys", "starts taking a percentage of the number on the display")},
    {"Button34", &Calculator::Clear, 360, 256, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "clear"), QT_TRANSLATE_NOOP("Keys", "clears the display")},
    {"Button35", &Calculator::Backspace, 360, 304, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "backspace"),
     QT_TRANSLATE_NOOP("Keys", "deletes the last character")},
    {"Button33", &Calculator::Lg, 360, 160, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "common logarithm"),
     QT_TRANSLATE_NOOP("Keys", "base ten logarithm of the number")},
    {"Button37", &Calculator::Ln, 360, 112, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "natural logarithm"),
     QT_TRANSLATE_NOOP("Keys", "natural logarithm of the number")},
    {"Button38", &Calculator::Factorial, 360, 64, 49, 41, KeyFont::kWindow,
     QT_TRANSLATE_NOOP("Keys", "factorial"), QT_TRANSLATE_NOOP("Keys", "factorial of the number")},
    {"Button36", &Calculator::Log, 360, 208, 49, 41, KeyFont::kSmall,
     QT_TRANSLATE_NOOP("Keys", "logarithm to a base"),
     QT_TRANSLATE_NOOP("Keys", "starts taking the logarithm of the number on the display")},
};
static_assert(std::size(kKeys) == calc::kKeyCount);

struct Speech {
    const char* name;
    const char* description;
};

// The "," key types a comma whatever the locale; that comma is the decimal mark only where the
// locale's mark is one, and elsewhere a listener is told which mark numbers take instead.
Speech CommaKeySpeech(char decimal_mark) {
    switch (decimal_mark) {
        case ',':
            return {QT_TRANSLATE_NOOP("Keys", "decimal comma"),
                    QT_TRANSLATE_NOOP("Keys", "appends a decimal comma or takes it off the end")};
        case '.':
            return {QT_TRANSLATE_NOOP("Keys", "comma"),
                    QT_TRANSLATE_NOOP("Keys", "appends or removes a comma, not a decimal point")};
        default:
            return {
                QT_TRANSLATE_NOOP("Keys", "comma"),
                QT_TRANSLATE_NOOP("Keys", "appends or removes a comma, not the decimal separator")};
    }
}

// The design: 96 dots per inch, the window's outer frame at 192,129 and 462 x 425, the field
// and keys inside a 409 x 345 area (scroll bars appear when less than that is visible).
constexpr int kDesignDpi = 96;
constexpr QPoint kOuterPosition{192, 129};
constexpr QSize kOuterSize{462, 425};
constexpr QSize kKeyArea{409, 345};
constexpr QRect kEdit1{24, 16, 385, 37};
constexpr int kStatusBarHeight = 20;
constexpr int kWindowFontPx = 19;
constexpr int kSmallFontPx = 13;
constexpr int kEditFontPx = 24;

// Arial Narrow where it is installed, else its metric twin, the face fontconfig's alias gives
// for it. Named as the one installed family, it is matched at once: a family that Qt must look
// up through fontconfig costs a sort of every installed font per size and script.
QFont DesignFont() {
    const QStringList faces{QStringLiteral("Arial Narrow"),
                            QStringLiteral("Liberation Sans Narrow")};
    const auto installed = std::find_if(faces.begin(), faces.end(), [](const QString& face) {
        return !QFontDatabase::styles(face).isEmpty();
    });
    QFont font;
    font.setFamilies(installed == faces.end() ? faces : QStringList{*installed});
    return font;
}

QFont Resized(QFont font, int pixel_size) {
    font.setPixelSize(pixel_size);
    return font;
}

}  // namespace

TForm1::TForm1(double dots_per_inch)
    : calculator_(*this), frame_extents_("_NET_FRAME_EXTENTS", [this](QWindow* window) {
          // Once Qt has taken the new extents in.
          if (window == windowHandle())
              QMetaObject::invokeMethod(this, &TForm1::FitOuterSize, Qt::QueuedConnection);
      }) {
    if (dots_per_inch <= 0) dots_per_inch = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    const double scale = dots_per_inch / kDesignDpi;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Калькулятор"));
    // The title is heard only where no translation names the window in the listener's language.
    setAccessibleName(tr("Calculator"));
    InstallAccessibility();

    CreateMenu();
    CreatePanel(scale);
    CreateStatusBar(scale);
    ReadDecimalMark();
    announcer_ = new DisplayAnnouncer(*edit1_, this);

    outer_size_ = kOuterSize * scale;
    move(kOuterPosition);
    resize(outer_size_);
}

void TForm1::CreatePanel(double scale) {
    const auto scaled = [scale](QRect r) {
        return QRect(qRound(r.x() * scale), qRound(r.y() * scale), qRound(r.width() * scale),
                     qRound(r.height() * scale));
    };
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    // Otherwise the area is a tab stop and takes the first focus from Edit1.
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setBackgroundRole(QPalette::Button);
    setCentralWidget(area);

    auto* panel = new QWidget;
    panel->setFixedSize(kKeyArea * scale);
    panel->setBackgroundRole(QPalette::Button);
    panel->setAutoFillBackground(true);
    // On the panel, not the window, so that the menu and status bar keep the system's fonts.
    const QFont design_font = DesignFont();
    panel->setFont(Resized(design_font, qRound(kWindowFontPx * scale)));

    edit1_ = new EntryField(panel);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(scaled(kEdit1));
    edit1_->setFont(Resized(design_font, qRound(kEditFontPx * scale)));
    edit1_->setMaxLength(std::numeric_limits<int>::max());
    edit1_->setAccessibleName(tr("display"));
    edit1_->setAccessibleDescription(tr("the number that the keys read and write"));

    const QFont small_font = Resized(design_font, qRound(kSmallFontPx * scale));
    for (const KeyRow& row : kKeys) {
        const std::string_view caption = calc::CaptionOf(row.operation);
        auto* button =
            new QPushButton(QString::fromUtf8(caption.data(), qsizetype(caption.size())), panel);
        button->setObjectName(QLatin1String(row.name));
        button->setGeometry(scaled({row.left, row.top, row.width, row.height}));
        if (row.font == KeyFont::kSmall) button->setFont(small_font);
        // Only the focused key is the default one: Enter presses it, and it is drawn so.
        button->setAutoDefault(true);
        if (row.accessible_name != nullptr) {
            button->setAccessibleName(QCoreApplication::translate("Keys", row.accessible_name));
            button->setAccessibleDescription(
                QCoreApplication::translate("Keys", row.accessible_description));
        } else {
            comma_key_ = button;
        }
        operations_.insert(button, row.operation);
        connect(button, &QPushButton::clicked, this, &TForm1::ButtonClick);
    }
    area->setWidget(panel);
}

void TForm1::CreateStatusBar(double scale) {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(qRound(kStatusBarHeight * scale));
    // Not "status bar": a screen reader says the role after the name.
    bar->setAccessibleName(tr("credits"));
    bar->setAccessibleDescription(tr("who wrote the program"));
    if (auto* grip = bar->findChild<QSizeGrip*>()) {
        grip->setAccessibleName(tr("window size"));
        grip->setAccessibleDescription(tr("drag to resize the window"));
    }
    auto* panel = new QLabel(QStringLiteral("calc87, written by the calc87 team"), bar);
    panel->setAccessibleName(tr("calc87 written by the calc87 team"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Permanent, so that nothing Qt shows in the bar can hide it.
    bar->addPermanentWidget(panel, 1);
}

void TForm1::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* a1 = bar->addMenu(QStringLiteral("Файл"));
    a1->setObjectName(QStringLiteral("A1"));
    QAction* n1 = a1->addAction(QStringLiteral("Выход"));
    n1->setObjectName(QStringLiteral("N1"));
    // Queued: the trigger returns at once, so that a screen reader's press on the item does not
    // wait for the command's modal box to close.
    connect(n1, &QAction::triggered, this, &TForm1::N1Click, Qt::QueuedConnection);
    QMenu* n2 = bar->addMenu(QStringLiteral("Справка"));
    n2->setObjectName(QStringLiteral("N2"));
    QAction* n3 = n2->addAction(QStringLiteral("О программе"));
    n3->setObjectName(QStringLiteral("N3"));
    connect(n3, &QAction::triggered, this, &TForm1::N3Click, Qt::QueuedConnection);
}

namespace {

// At least the UTF-8 size of `text`: exact but for surrogates, which get room for a replacement.
qsizetype Utf8Room(QStringView text) {
    qsizetype room = text.size();
    for (const QChar c : text) room += (c.unicode() >= 0x80) + (c.unicode() >= 0x800);
    return room;
}

}  // namespace

// Straight into the string the core gets, sized first: a text of megabytes is converted once
// and not copied. One byte to spare, so that a key appending a character need not copy it again.
std::string TForm1::Read() const {
    const QString text = edit1_->Text();
    std::string utf8(Utf8Room(text) + 1, '\0');
    QStringEncoder encoder(QStringEncoder::Utf8);
    const char* end = encoder.appendToBuffer(utf8.data(), text);
    utf8.resize(end - utf8.data());
    return utf8;
}

void TForm1::Set(const std::string& text) { edit1_->SetWholeText(QString::fromStdString(text)); }

// Not QLineEdit::clear() alone, which can be undone and so keeps the text.
void TForm1::Clear() { edit1_->ClearText(); }

void TForm1::ButtonClick() {
    announcer_->KeyStarted();
    (calculator_.*operations_.value(sender()))();
    // Not reached when the operation fails.
    announcer_->KeyFinished();
}

void TForm1::N1Click() { close(); }

void TForm1::N3Click() {
    // Titled like the window, not with the application title of the error boxes; named apart
    // from the window for a listener.
    AppMessageBox(QStringLiteral("Калькулятор. Автор: команда разработчиков calc87."),
                  windowTitle(), kMbOk, this, {tr("About"), tr("Calculator by the calc87 team")});
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    const QEvent::Type type = event->type();
    if (!fitted_frame_ && (type == QEvent::Move || type == QEvent::Resize)) FitOuterSize();
    if (type == QEvent::LocaleChange) ReadDecimalMark();
    return handled;
}

// The window's locale is the user's unless one is set on it.
void TForm1::ReadDecimalMark() {
    calculator_.SetDecimalMark(DecimalMarkOf(locale()));
    if (comma_key_ == nullptr) return;
    const Speech speech = CommaKeySpeech(calculator_.DecimalMark());
    comma_key_->setAccessibleName(QCoreApplication::translate("Keys", speech.name));
    comma_key_->setAccessibleDescription(QCoreApplication::translate("Keys", speech.description));
}

// The outer size includes a window manager's frame, which is known only once it is there: after
// the first move or resize, or later, when the window manager reports it. A frame that changes
// afterwards is fitted to again, unless the window has been resized or maximised meanwhile.
// Where the window manager draws a frame without reporting it (weston's XWayland), the client
// keeps the whole outer size, as without a window manager: its frame cannot be told apart from
// the invisible shadow around it.
void TForm1::FitOuterSize() {
    const QWindow* window = windowHandle();
    if (window == nullptr || window->windowStates() != Qt::WindowNoState) return;
    const QMargins frame = window->frameMargins();
    if (frame.isNull() || !FrameReported(*window)) return;
    if (fitted_frame_ &&
        (frame == *fitted_frame_ || size() != outer_size_.shrunkBy(*fitted_frame_)))
        return;
    fitted_frame_ = frame;
    resize(outer_size_.shrunkBy(frame));
}

}  // namespace calc87
