# 64-bit little-endian POWER (ppc64el), built with clang for that target on the GCC
# cross compiler's sysroot and libraries, and run under qemu-user (scripts/qemu.sh):
#   cmake --preset ppc64le-clang && cmake --build --preset ppc64le-clang && ctest --preset ppc64le-clang
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(zespolone_cel powerpc64le-linux-gnu)
set(zespolone_qemu ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/qemu-clang.cmake)
