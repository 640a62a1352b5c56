# Cross build for Debian Linux with the distribution's cross toolchain (crossbuild-essential-ARCH)
# and multiarch libraries (NAME:ARCH), run under qemu-user. Included by the file of each target,
# which sets CALC87_TARGET_TRIPLET, CMAKE_SYSTEM_PROCESSOR and, where they differ from these,
# CALC87_TARGET_MULTIARCH (the library folder's name) and CALC87_TARGET_EMULATOR;
# tools/install-cross-deps.sh installs what it uses.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${CALC87_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CALC87_TARGET_TRIPLET}-g++)
if(NOT DEFINED CALC87_TARGET_MULTIARCH)
    set(CALC87_TARGET_MULTIARCH ${CALC87_TARGET_TRIPLET})
endif()
if(NOT DEFINED CALC87_TARGET_EMULATOR)
    set(CALC87_TARGET_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CMAKE_LIBRARY_ARCHITECTURE ${CALC87_TARGET_MULTIARCH})

# CALC87_TARGET_LIBS: a folder holding the target's library packages unpacked, for targets
# whose multiarch packages cannot be installed here (tools/install-cross-deps.sh says which).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALC87_TARGET_LIBS)
if(CALC87_TARGET_LIBS)
    set(calc87_libs ${CALC87_TARGET_LIBS}/usr/lib/${CALC87_TARGET_MULTIARCH})
    set(CMAKE_PREFIX_PATH ${calc87_libs}/cmake)
    set(ENV{PKG_CONFIG_LIBDIR} ${calc87_libs}/pkgconfig:${CALC87_TARGET_LIBS}/usr/share/pkgconfig)
    set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CALC87_TARGET_LIBS})
    set(calc87_includes "-isystem ${CALC87_TARGET_LIBS}/usr/include/${CALC87_TARGET_MULTIARCH}")
    string(APPEND calc87_includes " -isystem ${CALC87_TARGET_LIBS}/usr/include")
    set(CMAKE_C_FLAGS_INIT ${calc87_includes})
    set(CMAKE_CXX_FLAGS_INIT ${calc87_includes})
    # The shared libraries that libmpfr.so loads are found there too.
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${calc87_libs} -Wl,-rpath-link,${calc87_libs}")
    # The cross toolchain's own loader and C library, which match each other; the target's
    # libraries from the folder.
    set(calc87_runtime /usr/${CALC87_TARGET_TRIPLET}/lib:${calc87_libs})
    if(CALC87_TARGET_EMULATOR)
        set(calc87_emulator ${CALC87_TARGET_EMULATOR} -L /usr/${CALC87_TARGET_TRIPLET}
            -E LD_LIBRARY_PATH=${calc87_runtime})
    else()  # the build machine runs the target's programs itself, through that loader
        file(GLOB calc87_loader /usr/${CALC87_TARGET_TRIPLET}/lib/ld-linux*.so.*)
        set(calc87_emulator ${calc87_loader} --library-path ${calc87_runtime})
    endif()
else()
    set(CMAKE_PREFIX_PATH /usr/lib/${CALC87_TARGET_MULTIARCH}/cmake)
    # pkg-config reads the target's .pc files alone.
    set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CALC87_TARGET_MULTIARCH}/pkgconfig:/usr/share/pkgconfig)
    # The target's programs load its own multiarch C library (libc6:ARCH, which every target
    # library depends on) with its own dynamic loader from /lib: "-L /usr/TRIPLET" would pair the
    # cross toolchain's older loader with that library, and the first thread a program starts
    # then hangs.
    set(calc87_emulator ${CALC87_TARGET_EMULATOR})
endif()

# Qt's moc, uic and rcc are the build machine's own.
set(QT_HOST_PATH /usr CACHE PATH "Qt's host tools")

# CTest and test discovery run the target's programs through this (empty where the build
# machine runs them itself). Cached, so that scripts can read it from the build
# (tools/compare-key-scripts.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR "${calc87_emulator}"
    CACHE STRING "Runs the target's programs on the build machine" FORCE)
