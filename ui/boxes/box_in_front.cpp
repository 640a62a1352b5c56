#include "ui/boxes/box_in_front.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

#include "ui/qt_seam/native_mapping.h"
#include "ui/qt_seam/x11_connection.h"

namespace calc87 {

// When the box is asked for the focus, unmapped and mapped again, to measure how long it is
// away on a given compositor: QT_LOGGING_RULES=calc87.box.debug=true.
Q_LOGGING_CATEGORY(lcBox, "calc87.box", QtWarningMsg)

namespace {

// A window system answers an activation request within a few round trips.
constexpr int kActivationWaitMs = 200;
// An unmapped X11 box is mapped again by then even if the window manager has not said that it
// took the unmapping in.
constexpr int kUnmappedWaitMs = 500;
// A box mapped again has the focus by then, or the window system keeps it elsewhere.
constexpr int kRemappedWaitMs = 1000;

// The box's own window, or one opened from it (the context menu of its text, say).
bool IsOfBox(const QWindow* window, const QWindow* box) {
    while (window != nullptr && window != box)
        window =
            window->transientParent() != nullptr ? window->transientParent() : window->parent();
    return window != nullptr;
}

void SetUp(QTimer& timer, int ms, QObject* receiver, const std::function<void()>& timeout) {
    timer.setSingleShot(true);
    timer.setInterval(ms);
    QObject::connect(&timer, &QTimer::timeout, receiver, timeout);
}

}  // namespace

BoxInFront::BoxInFront(QWidget& box)
    : box_(&box),
      x11_focus_([this](QWindow* window) { FocusArrived(window); }),
      x11_withdrawn_("WM_STATE", [this](QWindow* window) {
          // The window manager has taken the unmapping in: from now on the box is mapped anew.
          if (unmapped_ && box_ != nullptr && window == box_->windowHandle()) MapAgain();
      }) {
    SetUp(activation_wait_, kActivationWaitMs, this, [this] { ActivationAnswered(); });
    SetUp(unmapped_wait_, kUnmappedWaitMs, this, [this] { MapAgain(); });
    SetUp(remapped_wait_, kRemappedWaitMs, this, [this] { remapped_ = false; });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &BoxInFront::FocusArrived);
    // Qt's xcb platform asks for the activation of any window clicked that does not have the
    // focus, blocked or not, and KWin grants it: the blocked window had the focus until the box
    // was brought back. A window that refuses the focus is not given it. Not under every window
    // manager: sway's XWayland then tells the program nothing of the click, and the box stays
    // behind the window clicked.
    // Still needed? Under KWin, `xprop -root -spy _NET_ACTIVE_WINDOW` while the main window is
    // clicked with a box up: the main window must not be named.
    if (X11WindowManagerName() != "KWin") return;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || window->type() == Qt::Popup ||
            window->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
            continue;
        window->setFlags(window->flags() | Qt::WindowDoesNotAcceptFocus);
        refusing_focus_.append(window);
    }
}

BoxInFront::~BoxInFront() { Release(); }

void BoxInFront::Release() {
    for (const QPointer<QWindow>& window : std::as_const(refusing_focus_))
        if (window != nullptr) window->setFlags(window->flags() & ~Qt::WindowDoesNotAcceptFocus);
    refusing_focus_.clear();
}

void BoxInFront::FocusArrived(QWindow* window) {
    if (window == nullptr || box_ == nullptr || !box_->isVisible()) return;
    qCDebug(lcBox) << "focus:"
                   << (IsOfBox(window, box_->windowHandle()) ? "box" : "blocked window");
    if (IsOfBox(window, box_->windowHandle())) {
        waiting_ = remapped_ = false;
        remapped_wait_.stop();
    } else if (unmapped_) {
        MapAgain();  // the window system has taken the unmapping in
    } else if (!remapped_) {
        BlockedWindowActivated();
    }
}

void BoxInFront::BlockedWindowActivated() {
    waiting_ = true;
    box_->raise();
    box_->activateWindow();
    if (!activation_wait_.isActive()) activation_wait_.start();
}

void BoxInFront::ActivationAnswered() {
    if (!waiting_ || box_ == nullptr || !box_->isVisible()) return;
    waiting_ = false;
    QWindow* window = box_->windowHandle();
    if (window->handle() == nullptr) return;
    unmapped_ = true;
    qCDebug(lcBox) << "unmapped";
    SetNativelyMapped(*window, false);
    // A Wayland compositor takes requests in order: the new toplevel comes after the old one has
    // gone. On X11 the window manager is another client: mapped again before it had seen the
    // unmapping, sway's XWayland gave the window neither keys nor clicks. It says when it has
    // seen it (x11_withdrawn_), or else the wait ends.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        unmapped_wait_.start();
    else
        QTimer::singleShot(0, this, &BoxInFront::MapAgain);
}

void BoxInFront::MapAgain() {
    if (!unmapped_) return;
    unmapped_ = false;
    unmapped_wait_.stop();
    if (box_ == nullptr || box_->windowHandle()->handle() == nullptr) return;
    remapped_ = true;
    remapped_wait_.start();
    qCDebug(lcBox) << "mapped again";
    SetNativelyMapped(*box_->windowHandle(), true);
    box_->activateWindow();
}

}  // namespace calc87
