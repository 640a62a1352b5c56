// Writes core/extended/reduction_constants.h:
//   build/dev/tests/differential/calc87_write_reduction_constants >
//   core/extended/reduction_constants.h

#include <cstdio>

#include "tests/differential/reduction_constants.h"

// Prints the generated header text unchanged on standard output, to be redirected over the
// committed file.
int main() { std::fputs(calc::reference::ReductionConstantsHeader().c_str(), stdout); }
