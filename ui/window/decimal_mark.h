#pragma once

#include <QLocale>

namespace calc87 {

// The locale's decimal separator as the core's one byte: anything but a single ASCII
// character (Arabic's U+066B, say) gives '.'.
char DecimalMarkOf(const QLocale& locale);

}  // namespace calc87
