# Debian i386: the build machine runs its programs itself, or, where its kernel cannot run
# 32-bit x86 programs, qemu-i386 does (CALC87_I386_EMULATOR=qemu-i386, which
# tools/cross-core-test.sh sets after trying a tiny program).
set(CALC87_TARGET_TRIPLET i686-linux-gnu)
set(CALC87_TARGET_MULTIARCH i386-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CALC87_I386_EMULATOR "" CACHE STRING "Runs the i386 programs: empty for the kernel itself, or qemu-i386")
set(CALC87_TARGET_EMULATOR "${CALC87_I386_EMULATOR}")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
