# 32-bit PA-RISC (hppa), cross-built with GCC and run under qemu-user (scripts/qemu.sh
# hppa): the program alone, compared with the x86-64 build, for its NaN: the processor's
# quiet NaN is 0x7FF4000000000000, and x86's 0x7FF8000000000000 is a signalling NaN
# there. The tests are not built: long double is a double on hppa, and there is no
# __float128, so the property test has no 113-bit oracle.
#   cmake --preset hppa && cmake --build --preset hppa
set(CMAKE_SYSTEM_PROCESSOR hppa)
set(zespolone_cel hppa-linux-gnu)
set(zespolone_qemu hppa)
include(${CMAKE_CURRENT_LIST_DIR}/qemu-linux.cmake)
