#pragma once

#include <QHash>
#include <QMainWindow>
#include <QMargins>
#include <optional>
#include <string>

#include "core/calculator.h"
#include "core/display.h"
#include "ui/qt_seam/x11_property_watch.h"

namespace calc87 {

class DisplayAnnouncer;
class EntryField;

// The main window Form1: the entry field Edit1 is the calculator's display, and each of
// the 38 keys runs exactly one operation of the core. The window holds no calculator logic.
class TForm1 final : public QMainWindow, public calc::Display {
    Q_OBJECT

public:
    // The layout is made for 96 dots per inch; other resolutions scale it as a whole.
    explicit TForm1(double dots_per_inch = 0);

    std::string Read() const override;
    void Set(const std::string& text) override;
    void Clear() override;

    const calc::Calculator& Calculator() const { return calculator_; }

public Q_SLOTS:
    void N1Click();
    void N3Click();

private Q_SLOTS:
    // Button1Click ... Button38Click: the clicked key's row names its operation.
    void ButtonClick();

protected:
    bool event(QEvent* event) override;

private:
    void CreatePanel(double scale);
    void CreateStatusBar(double scale);
    void CreateMenu();
    void FitOuterSize();
    void ReadDecimalMark();

    calc::Calculator calculator_;
    EntryField* edit1_ = nullptr;
    QWidget* comma_key_ = nullptr;
    DisplayAnnouncer* announcer_ = nullptr;
    QHash<const QObject*, void (calc::Calculator::*)()> operations_;
    QSize outer_size_;
    // The window manager's frame that the client size was last fitted to.
    std::optional<QMargins> fitted_frame_;
    // X11: the window manager's frame reported, which can come after every move and resize.
    X11PropertyWatch frame_extents_;
};

}  // namespace calc87
