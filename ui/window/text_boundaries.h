#pragma once

#include <QStringView>

namespace calc87 {

// Caret stops in a text of any length, found by looking only as far as the answer: graphemes
// through a window around the position that grows until it holds one, words the way QLineEdit
// skips them (a run of word characters or of separators, and the white space after it).
qsizetype PreviousGrapheme(QStringView text, qsizetype position);
qsizetype NextGrapheme(QStringView text, qsizetype position);
qsizetype PreviousWord(QStringView text, qsizetype position);
qsizetype NextWord(QStringView text, qsizetype position);
// The word double-clicked at `position`: its start and end, without the white space after it.
std::pair<qsizetype, qsizetype> WordAt(QStringView text, qsizetype position);

}  // namespace calc87
