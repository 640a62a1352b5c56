#pragma once

#include <Qt>

class QLineEdit;
class QLineEditPrivate;

namespace calc87 {

// QLineEdit's private text control: the entry field's accessible interface reads where a
// character of a short text is on screen, as Qt's own interface does from the same control.
class LineEditInternals {
public:
    explicit LineEditInternals(const QLineEdit& edit);

    // The x of a cursor position on the laid-out line.
    qreal XOf(int position) const;

private:
    QLineEditPrivate* d_;
};

}  // namespace calc87
