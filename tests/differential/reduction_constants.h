#pragma once

// The constants of the fast sine and cosine, worked out by GNU MPFR with proven rounding: the
// text of core/extended/reduction_constants.h, which a test compares with the committed file
// and calc87_write_reduction_constants prints.

#include <string>

namespace calc::reference {

std::string ReductionConstantsHeader();

}  // namespace calc::reference
