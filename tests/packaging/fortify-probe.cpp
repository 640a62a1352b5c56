// A copy into a buffer of known size and a length known only at run time: with the build's
// flags the compiler must route it through glibc's checked __memcpy_chk.
#include <cstddef>
#include <cstring>

char fortify_probe_buffer[8];

void FortifyProbe(const char* text, std::size_t length) {
    std::memcpy(fortify_probe_buffer, text, length);
}
