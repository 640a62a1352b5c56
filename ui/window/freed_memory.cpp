#include "ui/window/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace calc87 {

// Under AddressSanitizer, whose allocator keeps freed memory on purpose, glibc's heap holds
// nothing to give back.
void ReturnFreedMemory() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}

}  // namespace calc87
