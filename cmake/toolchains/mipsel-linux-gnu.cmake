# Debian mipsel.
set(CALC87_TARGET_TRIPLET mipsel-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
