# Debian's hardening flags, taken from dpkg-buildflags so they follow what the distribution
# builds its own packages with: stack protector, fortified libc calls, full RELRO with BIND_NOW.
# PIE is the compiler's default on Debian, and Qt asks for position-independent code anyway.
option(CALC87_HARDENING "Build with the flags dpkg-buildflags gives under hardening=+all" OFF)
if(NOT CALC87_HARDENING)
    return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
# The build type keeps its own optimisation level (-O3 for the release) and its own debug
# information, so dpkg's -O2 and -g are left out.
set(strip "-g -O2")
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Run in the source folder so its reproducible-build prefix map makes paths relative to it.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                DEB_CXXFLAGS_MAINT_STRIP=${strip}
                ${DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Level 2 checks only copies whose bounds are known at compile time, and this code has none;
    # level 3 (GCC 12 with glibc 2.36, and the default of newer dpkg) also checks the sizes
    # known at run time, so the window's memcpy and memset calls go through glibc's checks.
    list(TRANSFORM flags REPLACE "^-D_FORTIFY_SOURCE=2$" "-D_FORTIFY_SOURCE=3")
    if(kind STREQUAL LDFLAGS)
        add_link_options(${flags})
    else()
        add_compile_options(${flags})
    endif()
    list(JOIN flags " " shown)
    message(STATUS "Hardening ${kind}: ${shown}")
endforeach()
