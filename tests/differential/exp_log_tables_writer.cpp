// Writes core/extended/exp_log_tables.h:
//   build/dev/tests/differential/calc87_exp_log_tables_writer > core/extended/exp_log_tables.h

#include <cstdio>

#include "tests/differential/exp_log_tables_text.h"

// Prints the generated header text, which is redirected into core/extended/exp_log_tables.h.
int main() {
    std::fputs(calc::reference::ExpLogTablesText().c_str(), stdout);
    return 0;
}
