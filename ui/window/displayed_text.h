#pragma once

#include <QString>
#include <QStringView>

namespace calc87 {

// The character QLineEdit shows for `c`: controls but the tab, and line and paragraph
// separators, show as spaces.
inline QChar Displayed(QChar c) {
    const char16_t u = c.unicode();
    const bool blank = (u < 0x20 && u != u'\t') || u == QChar::LineSeparator ||
                       u == QChar::ParagraphSeparator || u == QChar::ObjectReplacementCharacter;
    return blank ? QChar(u' ') : c;
}
inline QString Displayed(QStringView text) {
    QString shown = text.toString();
    for (QChar& c : shown) c = Displayed(c);
    return shown;
}

}  // namespace calc87
