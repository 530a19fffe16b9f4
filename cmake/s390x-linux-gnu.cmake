# IBM Z (s390x), big-endian, cross-built with GCC and run under qemu-user (scripts/qemu.sh):
#   cmake --preset s390x && cmake --build --preset s390x && ctest --preset s390x
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(zespolone_cel s390x-linux-gnu)
set(zespolone_qemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/qemu-linux.cmake)
