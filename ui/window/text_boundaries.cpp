/*
 * Finds caret stops in a text of any length. Grapheme steps run QTextBoundaryFinder over only a
 * window around the position, doubling the window until the boundary found is a real one. Word
 * steps scan one character at a time, with the listed punctuation as one class and blanks, judged
 * by their displayed form, as another. WordAt builds on the two word scans.
 */
#include "ui/window/text_boundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

#include "ui/window/displayed_text.h"

namespace calc87 {

namespace {

// How far the first window reaches on the searched side. It doubles on each retry, so a long run
// without a boundary costs few passes.
constexpr qsizetype kFirstWindow = 64;
// Grapheme rules look at a few characters past the position.
constexpr qsizetype kContext = 8;

// The separators between which QLineEdit's word skipping stops.
bool IsWordSeparator(QChar c) {
    switch (c.unicode()) {
        case u'.':
        case u',':
        case u'?':
        case u'!':
        case u'@':
        case u'#':
        case u'$':
        case u':':
        case u';':
        case u'-':
        case u'<':
        case u'>':
        case u'[':
        case u']':
        case u'(':
        case u')':
        case u'{':
        case u'}':
        case u'=':
        case u'/':
        case u'+':
        case u'%':
        case u'&':
        case u'^':
        case u'*':
        case u'\'':
        case u'"':
        case u'`':
        case u'~':
        case u'|':
        case u'\\':
            return true;
        default:
            return false;
    }
}

// White space as QLineEdit's layout sees it, where controls show as spaces.
bool IsBlank(QChar c) { return Displayed(c).isSpace(); }

}  // namespace

qsizetype PreviousGrapheme(QStringView text, qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    for (qsizetype window = kFirstWindow;; window *= 2) {
        const qsizetype from = std::max<qsizetype>(0, position - window);
        const qsizetype to = std::min(text.size(), position + kContext);
        // The finder sees only the slice, so its answers are offsets from `from`, and -1 means no
        // boundary.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.sliced(from, to - from));
        finder.setPosition(position - from);
        const qsizetype found = finder.toPreviousBoundary();
        // The window's own start is a boundary only at the text's.
        if (found > 0 || from == 0) return from + std::max<qsizetype>(found, 0);
    }
}

qsizetype NextGrapheme(QStringView text, qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    for (qsizetype window = kFirstWindow;; window *= 2) {
        const qsizetype from = std::max<qsizetype>(0, position - kContext);
        const qsizetype to = std::min(text.size(), position + window);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.sliced(from, to - from));
        finder.setPosition(position - from);
        const qsizetype found = finder.toNextBoundary();
        // The finder counts the slice's cut end as a boundary, so a result at `to` is kept only
        // when `to` is the text's end. Example: at 100 in a text of 1000, the window is 92..164. A
        // boundary at 164 is rejected, and the window grows to 128.
        if ((found >= 0 && from + found < to) || to == text.size())
            return found < 0 ? text.size() : from + found;
    }
}

qsizetype PreviousWord(QStringView text, qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    while (position > 0 && IsBlank(text[position - 1])) --position;
    // A run of separators is one stop, and so is a run of word characters. The blanks before the
    // caret were skipped first.
    if (position > 0 && IsWordSeparator(text[position - 1])) {
        while (position > 0 && IsWordSeparator(text[position - 1])) --position;
    } else {
        while (position > 0 && !IsBlank(text[position - 1]) && !IsWordSeparator(text[position - 1]))
            --position;
    }
    return position;
}

qsizetype NextWord(QStringView text, qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    const qsizetype size = text.size();
    // This mirrors PreviousWord: a run of one class, then the blanks after it.
    if (position < size && IsWordSeparator(text[position])) {
        while (position < size && IsWordSeparator(text[position])) ++position;
    } else {
        while (position < size && !IsBlank(text[position]) && !IsWordSeparator(text[position]))
            ++position;
    }
    while (position < size && IsBlank(text[position])) ++position;
    return position;
}

std::pair<qsizetype, qsizetype> WordAt(QStringView text, qsizetype position) {
    // The search starts one past `position`, so a click on a word's first character stays in that
    // word rather than in the one before.
    const qsizetype next = std::min(position + 1, text.size());
    const qsizetype start = PreviousWord(text, next);
    // The trim below stops at `position`, so a click on a blank keeps the blanks up to it. In "ab
    // cd" at 3, the result is 0..3.
    qsizetype end = NextWord(text, start);
    while (end > position && end > start && IsBlank(text[end - 1])) --end;
    return {start, end};
}

}  // namespace calc87
