#pragma once

// The text of core/extended/exp_log_tables.h, from GNU MPFR at a precision far beyond the
// tables' 192 bits, so that every entry is the correctly rounded value.

#include <string>

namespace calc::reference {

std::string ExpLogTablesText();

}  // namespace calc::reference
