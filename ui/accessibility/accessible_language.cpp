#include "ui/accessibility/accessible_language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace calc87 {

void InstallAccessibleLanguage(const QLocale& locale) {
    // Compiled from ui/translations/calc87_LANGUAGE.ts into the program's resources, so that
    // nothing is read from disk.
    static QTranslator translator;
    QCoreApplication::removeTranslator(&translator);
    if (translator.load(locale, QStringLiteral("calc87"), QStringLiteral("_"),
                        QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&translator);
}

}  // namespace calc87
