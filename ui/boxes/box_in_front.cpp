#include "ui/boxes/box_in_front.h"

#include <QGuiApplication>
#include <QWindow>

#include "ui/qt_seam/native_mapping.h"

namespace calc87 {

namespace {

// A window system answers an activation request within a few round trips.
constexpr int kActivationWaitMs = 200;
// An unmapped box is mapped again by then even if the focus has not moved; sway under load
// took up to this long to hand it on.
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
    : box_(&box), x11_focus_([this](QWindow* window) { FocusArrived(window); }) {
    SetUp(activation_wait_, kActivationWaitMs, this, [this] { ActivationAnswered(); });
    SetUp(unmapped_wait_, kUnmappedWaitMs, this, [this] { MapAgain(); });
    SetUp(remapped_wait_, kRemappedWaitMs, this, [this] { remapped_ = false; });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &BoxInFront::FocusArrived);
}

void BoxInFront::FocusArrived(QWindow* window) {
    if (window == nullptr || box_ == nullptr || !box_->isVisible()) return;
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
    // Below Qt's window: mapped again at once, sway's XWayland gave the new window neither keys
    // nor clicks.
    unmapped_ = true;
    SetNativelyMapped(*window, false);
    unmapped_wait_.start();
}

void BoxInFront::MapAgain() {
    if (!unmapped_) return;
    unmapped_ = false;
    unmapped_wait_.stop();
    if (box_ == nullptr || box_->windowHandle()->handle() == nullptr) return;
    remapped_ = true;
    remapped_wait_.start();
    SetNativelyMapped(*box_->windowHandle(), true);
    box_->activateWindow();
}

}  // namespace calc87
