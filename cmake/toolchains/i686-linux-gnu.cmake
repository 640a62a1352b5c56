# Debian i386: the build machine runs its programs itself.
set(CALC87_TARGET_TRIPLET i686-linux-gnu)
set(CALC87_TARGET_MULTIARCH i386-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CALC87_TARGET_EMULATOR "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
