#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "core/number_text.h"

namespace calc {

namespace {
char g_decimal_mark = '.';
}

char DecimalMark() { return g_decimal_mark; }

void SetDecimalMark(char mark) { g_decimal_mark = mark; }

void RefreshDecimalMark() {
    // A private locale object: the process's own C locale is neither read nor changed.
    char mark = '.';
    if (locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr))) {
        const char* radix = nl_langinfo_l(RADIXCHAR, user);
        if (radix != nullptr && std::strlen(radix) == 1) mark = radix[0];
        freelocale(user);
    }
    g_decimal_mark = mark;
}

}  // namespace calc
