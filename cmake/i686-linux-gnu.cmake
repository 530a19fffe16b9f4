# 32-bit x86 (i686), cross-built with GCC and run under qemu-user (scripts/qemu.sh); the
# project's CMakeLists.txt adds -msse2 -mfpmath=sse, as on a 32-bit x86 machine itself:
#   cmake --preset i686 && cmake --build --preset i686 && ctest --preset i686
set(CMAKE_SYSTEM_PROCESSOR i686)
set(zespolone_cel i686-linux-gnu)
set(zespolone_qemu i386)
include(${CMAKE_CURRENT_LIST_DIR}/qemu-linux.cmake)
