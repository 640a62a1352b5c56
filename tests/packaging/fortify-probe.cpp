// A copy into a buffer whose size is known only at run time: only fortification level 3
// (__builtin_dynamic_object_size) routes it through glibc's checked __memcpy_chk; level 2
// leaves a plain memcpy.
#include <cstddef>
#include <cstdlib>
#include <cstring>

char* FortifyProbe(const char* text, std::size_t size, std::size_t length) {
    char* buffer = static_cast<char*>(std::malloc(size));
    if (buffer != nullptr) std::memcpy(buffer, text, length);
    return buffer;
}
