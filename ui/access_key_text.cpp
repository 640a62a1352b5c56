/*
 * Turns a caption with access-key ampersands into its displayed text by keeping each character
 * that follows an ampersand.
 */
#include "ui/access_key_text.h"

namespace calc87 {

QString WithoutAccessKeyMarkers(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A lone trailing ampersand is dropped, and for "&&" the second one is kept.
        if (caption[i] == QLatin1Char('&') && ++i == caption.size()) break;
        plain += caption[i];
    }
    return plain;
}

}  // namespace calc87
