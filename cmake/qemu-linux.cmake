# What every Linux build for another processor shares: Debian's cross compilers and
# their libraries, every program static, and its tests run under qemu-user. The
# processor's own toolchain file sets CMAKE_SYSTEM_PROCESSOR, zespolone_cel (the GNU
# triplet, which names the compilers and the sysroot under /usr) and zespolone_qemu
# (qemu's name of the processor), and includes this one. Or the triplet alone is given on
# the command line, for any of Debian's cross compilers, as scripts/flagi.sh does:
#   cmake -S . -B build/m68k -DCMAKE_TOOLCHAIN_FILE=cmake/qemu-linux.cmake -Dzespolone_cel=m68k-linux-gnu
# and the processor, for CMake and for qemu, is the triplet's first field.
set(CMAKE_SYSTEM_NAME Linux)
if(NOT zespolone_qemu)
    string(REGEX REPLACE "-.*" "" zespolone_qemu "${zespolone_cel}")
endif()
if(NOT CMAKE_SYSTEM_PROCESSOR)
    set(CMAKE_SYSTEM_PROCESSOR ${zespolone_qemu})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES zespolone_cel)  # the configure checks' builds too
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
