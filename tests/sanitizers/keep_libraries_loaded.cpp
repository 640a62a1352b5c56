// Linked into the sanitizer builds' programs only (ui/CMakeLists.txt). A library unloaded
// before exit takes its name and its data with it: LeakSanitizer then reports a block that only
// that data still pointed to as a leak from "<unknown module>", which no suppression can name.
// Mesa's software driver is one: Qt's Wayland platform loads it through EGL and closes it at
// exit, and it keeps a 128-byte array in its own data. With nothing unloaded, every block is
// seen from the library that holds it, and every leak is reported with its library's name.
#include <dlfcn.h>

extern "C" int dlclose(void* /*handle*/) noexcept { return 0; }
