# Cross-building the 32-bit Windows program from Linux with MinGW-w64; it cannot run
# here (Wine runs 64-bit programs only), so the build is of the program alone:
#   cmake --preset mingw-i686 && cmake --build --preset mingw-i686
# The project's CMakeLists.txt adds -msse2 -mfpmath=sse, as for every 32-bit x86.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
# The POSIX thread model, as for the 64-bit build (cmake/mingw-w64.cmake).
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# One self-contained .exe: no MinGW runtime DLLs to carry next to it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
