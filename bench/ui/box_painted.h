#pragma once

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace calc87::bench {

// Stops the clock once a message box has been painted, then answers it. Installed on the
// application; the paint event is seen before it is handled, and a zero timer fires only
// after the whole box has been drawn.
class FirstPaintOfABox : public QObject {
public:
    explicit FirstPaintOfABox(QElapsedTimer& clock) : clock_(clock) {}
    qint64 Milliseconds() const { return ms_; }
    bool Seen() const { return seen_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (seen_ || event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* box = qobject_cast<QMessageBox*>(static_cast<QWidget*>(watched)->window());
        if (box == nullptr) return false;
        seen_ = true;
        QTimer::singleShot(0, box, [this, box] {
            ms_ = clock_.elapsed();
            box->button(QMessageBox::Ok)->click();
        });
        return false;
    }

private:
    QElapsedTimer& clock_;
    qint64 ms_ = -1;
    bool seen_ = false;
};

}  // namespace calc87::bench
