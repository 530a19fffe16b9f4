# 64-bit ARM (aarch64), built with clang for that target on the GCC cross compiler's
# sysroot and libraries, and run under qemu-user. clang 14 ignores float_control there,
# so scripts/flagi.sh builds the program with it and each unsafe flag:
#   scripts/flagi.sh aarch64-clang -fno-signed-zeros
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(zespolone_cel aarch64-linux-gnu)
set(zespolone_qemu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/qemu-clang.cmake)
