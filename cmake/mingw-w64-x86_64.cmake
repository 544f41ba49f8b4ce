# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# C++ threads need). scripts/windows.sh passes it to the third-party libraries and to the
# program; KORVATH_WINDOWS_PREFIX names the folder those libraries are installed into.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Headers, libraries and CMake packages come from the MinGW sysroot and the cross-built
# libraries only, never from the Linux system; programs (awk, the compilers) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVATH_WINDOWS_PREFIX)
if(KORVATH_WINDOWS_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH ${KORVATH_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
