# What every clang build for another processor shares: clang with --target= the GNU
# triplet, on the sysroot, libraries and linker of Debian's GCC cross compiler for it,
# then all that qemu-linux.cmake sets. The processor's toolchain file sets
# CMAKE_SYSTEM_PROCESSOR, zespolone_cel and zespolone_qemu, and includes this one; or,
# as for qemu-linux.cmake, the triplet alone comes from the command line:
#   cmake -S . -B build/riscv64-clang -DCMAKE_TOOLCHAIN_FILE=cmake/qemu-clang.cmake -Dzespolone_cel=riscv64-linux-gnu
set(zespolone_clang ON)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${zespolone_cel})
set(CMAKE_CXX_COMPILER_TARGET ${zespolone_cel})
# Without a sysroot clang would look in the host's /usr/include after the target's.
set(CMAKE_SYSROOT /usr/${zespolone_cel})
include(${CMAKE_CURRENT_LIST_DIR}/qemu-linux.cmake)
