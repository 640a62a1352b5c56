#pragma once

#include <QtGlobal>

// This folder reaches past Qt's public API: QLineEdit's and QMessageBox's insides, the platform
// window, the names Qt's AT-SPI bridge uses on the accessibility bus. Qt keeps none of them
// between minor versions, and each answer here is to a behaviour of Qt 6.4. Before building
// against another Qt, go through the "Still needed?" notes of each header and widen this check.
static_assert(QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0),
              "ui/qt_seam was written against Qt 6.4: check its workarounds for this Qt");
