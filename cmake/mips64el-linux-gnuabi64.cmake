# 64-bit little-endian MIPS (mips64el, the n64 ABI), cross-built with GCC and run under
# qemu-user (scripts/qemu.sh). Debian's port keeps MIPS's legacy NaN encoding, where the
# quiet bit is the other way round from x86's and ARM's: the processor's quiet NaN is
# 0x7FF7FFFFFFFFFFFF, and x86's 0x7FF8000000000000 is a signalling NaN there.
#   cmake --preset mips64el && cmake --build --preset mips64el && ctest --preset mips64el
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(zespolone_cel mips64el-linux-gnuabi64)
set(zespolone_qemu mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/qemu-linux.cmake)
