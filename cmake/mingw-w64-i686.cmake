# Cross-building the 32-bit Windows program from Linux with MinGW-w64; it cannot run
# here (Wine runs 64-bit programs only), so the build is of the program alone:
#   cmake --preset mingw-i686 && cmake --build --preset mingw-i686
# The project's CMakeLists.txt adds -msse2 -mfpmath=sse, as for every 32-bit x86.
set(zespolone_mingw i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
