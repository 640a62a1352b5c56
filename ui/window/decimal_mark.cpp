/*
 * Keeps the locale's decimalPoint() only when it is one ASCII code unit.
 */
#include "ui/window/decimal_mark.h"

#include <QString>

namespace calc87 {

char DecimalMarkOf(const QLocale& locale) {
    const QString mark = locale.decimalPoint();
    return mark.size() == 1 && mark.front().unicode() < 0x80 ? char(mark.front().unicode()) : '.';
}

}  // namespace calc87
