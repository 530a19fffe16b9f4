# Cross-building the Windows program from Linux with MinGW-w64:
#   cmake -S . -B build/mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
# or, with the tests run under Wine, the mingw preset (scripts/wine.sh). The 32-bit
# build's toolchain file (mingw-w64-i686.cmake) names its processor and includes this.
if(NOT zespolone_mingw)
    set(zespolone_mingw x86_64)
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${zespolone_mingw})
# The POSIX thread model: GoogleTest, built with the tests, needs the std::mutex that
# GCC 12's win32 model lacks. GoogleTest's CMake wants a C compiler too.
set(CMAKE_C_COMPILER ${zespolone_mingw}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${zespolone_mingw}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${zespolone_mingw}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${zespolone_mingw}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# One self-contained .exe: no MinGW runtime DLLs to carry next to it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
