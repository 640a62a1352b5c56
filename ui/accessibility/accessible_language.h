#pragma once

class QLocale;

namespace calc87 {

// Puts what a screen reader says (the controls' names and descriptions, the announcements) into
// the language of `locale` where a translation for it is built in, and into English, the
// language of the sources, where none is. The visible texts stay as they are. A language
// installed before is replaced.
void InstallAccessibleLanguage(const QLocale& locale);

}  // namespace calc87
