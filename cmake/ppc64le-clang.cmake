# 64-bit little-endian POWER (ppc64el), built with clang for that target on the GCC
# cross compiler's sysroot and libraries, and run under qemu-user (scripts/qemu.sh):
#   cmake --preset ppc64le-clang && cmake --build --preset ppc64le-clang && ctest --preset ppc64le-clang
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(zespolone_cel powerpc64le-linux-gnu)
set(zespolone_qemu ppc64le)
set(zespolone_clang ON)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${zespolone_cel})
set(CMAKE_CXX_COMPILER_TARGET ${zespolone_cel})
# Without a sysroot clang would look in the host's /usr/include after the target's.
set(CMAKE_SYSROOT /usr/${zespolone_cel})
include(${CMAKE_CURRENT_LIST_DIR}/qemu-linux.cmake)
