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

// One row per key, in creation and tab order; the caption is the core's for the operation.
struct KeyRow {
    const char* name;
    void (Calculator::*operation)();
    int left, top, width, height;
    KeyFont font;
    const char* accessible_name;
    const char* accessible_description;
};

constexpr KeyRow kKeys[] = {
    {"Button1", &Calculator::Digit7, 24, 64, 49, 41, KeyFont::kWindow, "семь", "дописать цифру 7"},
    {"Button2", &Calculator::Digit8, 80, 64, 49, 41, KeyFont::kWindow, "восемь",
     "дописать цифру 8"},
    {"Button3", &Calculator::Digit9, 136, 64, 49, 41, KeyFont::kWindow, "девять",
     "дописать цифру 9"},
    {"Button4", &Calculator::Digit4, 24, 112, 49, 41, KeyFont::kWindow, "четыре",
     "дописать цифру 4"},
    {"Button5", &Calculator::Digit5, 80, 112, 49, 41, KeyFont::kWindow, "пять", "дописать цифру 5"},
    {"Button6", &Calculator::Digit6, 136, 112, 49, 41, KeyFont::kWindow, "шесть",
     "дописать цифру 6"},
    {"Button7", &Calculator::Digit1, 24, 160, 49, 41, KeyFont::kWindow, "один", "дописать цифру 1"},
    {"Button8", &Calculator::Digit2, 80, 160, 49, 41, KeyFont::kWindow, "два", "дописать цифру 2"},
    {"Button9", &Calculator::Digit3, 136, 160, 49, 41, KeyFont::kWindow, "три", "дописать цифру 3"},
    {"Button10", &Calculator::Digit0, 24, 208, 105, 41, KeyFont::kWindow, "ноль",
     "дописать цифру 0"},
    {"Button11", &Calculator::Add, 192, 64, 49, 41, KeyFont::kWindow, "плюс",
     "сложение: число на дисплее станет первым слагаемым"},
    {"Button12", &Calculator::Subtract, 192, 112, 49, 41, KeyFont::kWindow, "минус",
     "вычитание: число на дисплее станет уменьшаемым"},
    {"Button13", &Calculator::Multiply, 192, 160, 49, 41, KeyFont::kWindow, "умножить",
     "умножение: число на дисплее станет первым множителем"},
    {"Button14", &Calculator::Divide, 192, 208, 49, 41, KeyFont::kWindow, "разделить",
     "деление: число на дисплее станет делимым"},
    {"Button15", &Calculator::Equals, 24, 256, 105, 41, KeyFont::kWindow, "равно",
     "выполнить начатые действия и показать результат"},
    {"Button16", &Calculator::Comma, 136, 208, 49, 41, KeyFont::kWindow, "запятая",
     "дописать десятичную запятую или убрать её с конца"},
    {"Button17", &Calculator::ChangeSign, 136, 256, 49, 41, KeyFont::kWindow, "смена знака",
     "изменить знак числа на дисплее"},
    {"Button18", &Calculator::Cos, 248, 64, 49, 41, KeyFont::kWindow, "косинус",
     "косинус числа в радианах"},
    {"Button19", &Calculator::Sin, 248, 112, 49, 41, KeyFont::kWindow, "синус",
     "синус числа в радианах"},
    {"Button20", &Calculator::Tg, 248, 160, 49, 41, KeyFont::kWindow, "тангенс",
     "тангенс числа в радианах"},
    {"Button21", &Calculator::Ctg, 248, 208, 49, 41, KeyFont::kWindow, "котангенс",
     "котангенс числа в радианах"},
    {"Button22", &Calculator::Square, 304, 64, 49, 41, KeyFont::kWindow, "квадрат",
     "возвести число в квадрат"},
    {"Button23", &Calculator::Cube, 304, 112, 49, 41, KeyFont::kWindow, "куб",
     "возвести число в куб"},
    {"Button24", &Calculator::Power, 304, 160, 49, 41, KeyFont::kWindow, "степень",
     "возведение в степень: число на дисплее станет основанием"},
    {"Button25", &Calculator::Sqrt, 304, 208, 49, 41, KeyFont::kWindow, "квадратный корень",
     "квадратный корень из числа"},
    {"Button26", &Calculator::Root, 304, 256, 49, 41, KeyFont::kSmall, "корень степени игрек",
     "извлечение корня: число на дисплее станет подкоренным"},
    {"Button27", &Calculator::Pi, 192, 256, 49, 41, KeyFont::kWindow, "пи", "показать число пи"},
    {"Button28", &Calculator::E, 248, 256, 49, 41, KeyFont::kWindow, "число е", "показать число е"},
    {"Button29", &Calculator::ToRadians, 24, 304, 105, 41, KeyFont::kWindow, "в радианы",
     "перевести градусы в радианы"},
    {"Button30", &Calculator::ToDegrees, 136, 304, 105, 41, KeyFont::kWindow, "в градусы",
     "перевести радианы в градусы"},
    {"Button31", &Calculator::TenToX, 248, 304, 49, 41, KeyFont::kWindow, "десять в степени икс",
     "возвести десять в степень числа"},
    {"Button32", &Calculator::Percent, 304, 304, 49, 41, KeyFont::kWindow, "процент",
     "процент: число на дисплее станет целым, от которого берётся процент"},
    {"Button34", &Calculator::Clear, 360, 256, 49, 41, KeyFont::kWindow, "очистить",
     "очистить дисплей"},
    {"Button35", &Calculator::Backspace, 360, 304, 49, 41, KeyFont::kWindow, "забой",
     "удалить последний символ"},
    {"Button33", &Calculator::Lg, 360, 160, 49, 41, KeyFont::kWindow, "десятичный логарифм",
     "десятичный логарифм числа"},
    {"Button37", &Calculator::Ln, 360, 112, 49, 41, KeyFont::kWindow, "натуральный логарифм",
     "натуральный логарифм числа"},
    {"Button38", &Calculator::Factorial, 360, 64, 49, 41, KeyFont::kWindow, "факториал",
     "факториал числа"},
    {"Button36", &Calculator::Log, 360, 208, 49, 41, KeyFont::kSmall, "логарифм по основанию",
     "логарифм по основанию: число на дисплее станет логарифмируемым"},
};
static_assert(std::size(kKeys) == calc::kKeyCount);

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

TForm1::TForm1(double dots_per_inch) : calculator_(*this) {
    if (dots_per_inch <= 0) dots_per_inch = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    const double scale = dots_per_inch / kDesignDpi;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Калькулятор"));
    InstallAccessibility();
    ReadDecimalMark();

    CreateMenu();
    CreatePanel(scale);
    CreateStatusBar(scale);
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
    edit1_->setAccessibleName(QStringLiteral("дисплей"));
    edit1_->setAccessibleDescription(
        QStringLiteral("число для вычислений; клавиши читают и пишут его текст"));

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
        button->setAccessibleName(QString::fromUtf8(row.accessible_name));
        button->setAccessibleDescription(QString::fromUtf8(row.accessible_description));
        operations_.insert(button, row.operation);
        connect(button, &QPushButton::clicked, this, &TForm1::ButtonClick);
    }
    area->setWidget(panel);
}

void TForm1::CreateStatusBar(double scale) {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(qRound(kStatusBarHeight * scale));
    bar->setAccessibleName(QStringLiteral("строка состояния"));
    bar->setAccessibleDescription(QStringLiteral("сведения о программе"));
    if (auto* grip = bar->findChild<QSizeGrip*>()) {
        grip->setAccessibleName(QStringLiteral("размер окна"));
        grip->setAccessibleDescription(QStringLiteral("потянуть, чтобы изменить размер окна"));
    }
    auto* panel = new QLabel(QStringLiteral("calc87, written by the calc87 team"), bar);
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
// and not copied.
std::string TForm1::Read() const {
    const QString text = edit1_->text();
    std::string utf8(Utf8Room(text), '\0');
    QStringEncoder encoder(QStringEncoder::Utf8);
    const char* end = encoder.appendToBuffer(utf8.data(), text);
    utf8.resize(end - utf8.data());
    return utf8;
}

void TForm1::Set(const std::string& text) { edit1_->SetWholeText(QString::fromStdString(text)); }

void TForm1::Clear() { edit1_->clear(); }

void TForm1::ButtonClick() {
    announcer_->KeyStarted();
    (calculator_.*operations_.value(sender()))();
    // Not reached when the operation fails.
    announcer_->KeyFinished();
}

void TForm1::N1Click() { close(); }

void TForm1::N3Click() {
    // Titled like the window, not with the application title of the error boxes.
    AppMessageBox(QStringLiteral("Калькулятор. Автор: команда разработчиков calc87."),
                  windowTitle(), kMbOk, this);
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    const QEvent::Type type = event->type();
    if (!outer_size_fitted_ && (type == QEvent::Move || type == QEvent::Resize)) FitOuterSize();
    if (type == QEvent::LocaleChange) ReadDecimalMark();
    return handled;
}

// The window's locale is the user's unless one is set on it.
void TForm1::ReadDecimalMark() { calculator_.SetDecimalMark(DecimalMarkOf(locale())); }

// The outer size includes a window manager's frame, which is known only once it is there.
// Where the window manager draws a frame without reporting it (weston's XWayland), the client
// keeps the whole outer size, as without a window manager: its frame cannot be told apart from
// the invisible shadow around it.
void TForm1::FitOuterSize() {
    const QWindow* window = windowHandle();
    if (window == nullptr) return;
    const QMargins frame = window->frameMargins();
    if (frame.isNull() || !FrameReported(*window)) return;
    outer_size_fitted_ = true;
    resize(outer_size_.shrunkBy(frame));
}

}  // namespace calc87
