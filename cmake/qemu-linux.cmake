# What every Linux build for another processor shares: Debian's cross compilers and
# their libraries, every program static, and its tests run under qemu-user. The
# processor's own toolchain file sets CMAKE_SYSTEM_PROCESSOR, zespolone_cel (the GNU
# triplet, which names the compilers and the sysroot under /usr) and zespolone_qemu
# (qemu's name of the processor), and includes this one.
set(CMAKE_SYSTEM_NAME Linux)
if(NOT zespolone_clang)
    set(CMAKE_C_COMPILER ${zespolone_cel}-gcc)
    set(CMAKE_CXX_COMPILER ${zespolone_cel}-g++)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${zespolone_cel})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Static test programs too: qemu-user then needs no sysroot to find a loader and
# libraries in, and nothing of the host's can slip in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${zespolone_qemu}-static)
