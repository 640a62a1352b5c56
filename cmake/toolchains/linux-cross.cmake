# Cross build for Debian Linux with the distribution's cross toolchain (crossbuild-essential-ARCH)
# and multiarch libraries (NAME:ARCH), run under qemu-user. Included by the file of each target,
# which sets CALC87_TARGET_TRIPLET and CMAKE_SYSTEM_PROCESSOR; tools/install-cross-deps.sh
# installs what it uses.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${CALC87_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CALC87_TARGET_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${CALC87_TARGET_TRIPLET})

set(CMAKE_PREFIX_PATH /usr/lib/${CALC87_TARGET_TRIPLET}/cmake)
# pkg-config reads the target's .pc files alone.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CALC87_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig)

# Qt's moc, uic and rcc are the build machine's own.
set(QT_HOST_PATH /usr CACHE PATH "Qt's host tools")

# CTest and test discovery run the target's programs through the user-mode emulator. They load
# the target's own multiarch C library (libc6:ARCH, which every target library depends on) with
# its own dynamic loader from /lib: "-L /usr/${CALC87_TARGET_TRIPLET}" would pair the cross
# toolchain's older loader with that library, and the first thread a program starts then hangs.
# Cached, so that scripts can read it from the build (tools/compare-key-scripts.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR}
    CACHE STRING "Runs the target's programs on the build machine" FORCE)
