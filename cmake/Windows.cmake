# The Windows build (scripts/windows.sh, cross-compiled with cmake/mingw-w64-x86_64.cmake):
# one korvath.exe that needs no DLL beyond Windows' own. freeglut, GLEW, libpng and
# GoogleTest are the static libraries that scripts/windows.sh cross-builds into
# KORVATH_WINDOWS_PREFIX; zlib is Debian's MinGW package. Every program is linked statically,
# the C++ and threads run-time libraries included.
#
# The programs use the console subsystem (MinGW's default): started by a double click, the
# viewer opens a console beside its window, where its messages (a missing image, GL errors)
# stay readable; started from a console, --help, --version and the gallery print there.

# Static archives only: Debian's MinGW zlib also ships an import library for its DLL.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

find_package(FreeGLUT CONFIG REQUIRED)
# GLEW's own package file makes GLEW::GLEW of the static library, with GLEW_STATIC.
find_package(glew CONFIG REQUIRED)
find_package(PNG REQUIRED)

# The rest of the build names freeglut as on Linux.
add_library(GLUT::GLUT INTERFACE IMPORTED)
target_link_libraries(GLUT::GLUT INTERFACE FreeGLUT::freeglut_static)

add_link_options(-static)

# <windows.h> without its min and max macros, which would hide std::min and std::max.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN)
