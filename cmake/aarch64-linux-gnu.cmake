# 64-bit ARM (aarch64), cross-built with GCC and run under qemu-user (scripts/qemu.sh):
#   cmake --preset aarch64 && cmake --build --preset aarch64 && ctest --preset aarch64
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(zespolone_cel aarch64-linux-gnu)
set(zespolone_qemu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/qemu-linux.cmake)
