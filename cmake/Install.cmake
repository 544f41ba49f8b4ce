# Install rules and the Debian package.
#
#   cmake --install BUILD --prefix P      installs the layout below under P
#   cpack -G DEB  (in BUILD)              makes korvath_<version>_amd64.deb for /usr
#
# The viewer finds its images at <folder of the executable>/../share/korvath/texture, so the
# program and its data keep these fixed places relative to each other, whatever the prefix.

set(KORVATH_TEXTURES
    mandrill.bmp sun.bmp earth.bmp moon.bmp draw.bmp icecream.bmp)
list(TRANSFORM KORVATH_TEXTURES PREPEND ${PROJECT_SOURCE_DIR}/texture/)

install(TARGETS korvath RUNTIME DESTINATION bin)
install(FILES ${KORVATH_TEXTURES} DESTINATION share/korvath/texture)
install(FILES data/korvath.desktop DESTINATION share/applications)
install(FILES ${KORVATH_ICON} DESTINATION share/icons/hicolor/256x256/apps)
# The man page's header carries the version.
configure_file(data/korvath.1.in ${PROJECT_BINARY_DIR}/korvath.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/korvath.1 DESTINATION share/man/man1)
# The tour of a first lab session goes with the README, and the teaching notes with them. All
# are installed with the pictures they show (cmake/InstallDocs.cmake), and the tour as a page,
# tour.html, too: the gallery's index page links to that, which a browser shows with its pictures.
include(cmake/InstallDocs.cmake)
korvath_install_docs(DESTINATION share/doc/korvath MARKDOWN README.md docs/tour.md docs/teaching-notes.md
                     HTML docs/tour.md)
install(FILES LICENSE DESTINATION share/doc/korvath)

# ---------------------------------------------------------------- Debian package

set(KORVATH_MAINTAINER "The Korvath developers <korvath@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME korvath)
set(CPACK_PACKAGE_VENDOR "The Korvath developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KORVATH_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# No Homepage field: the project has no web address yet, and CPack would otherwise take the
# project's (none is given in project() either).
# dpkg-shlibdeps finds the dependencies in the libraries the binary needs: freeglut, GLU and GL,
# libpng for the gallery's images and libX11 for the display check and the window's class and
# icon. GLEW is linked too, but the viewer calls none of it, so the package does not need it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The synopsis, and the extended description (each line is indented by CPack).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive 3-D viewer for learning the graphics pipeline")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[A small world of a cube, a pyramid and a house about the coloured world axes,
seen through a perspective camera and lit by one point light. A popup menu
and left-button drags transform the objects in their own frame or the
world's, move the camera and the light, and switch between the program's own
back-face test and constant shading and OpenGL's culling, lighting and
texture mapping. It also shows a textured solar system, a Bezier curve drawn
from clicked control points and the surface of revolution swept from it.]=])

# Debian's own conventions for the package's documentation: a copyright file instead of
# the licence, a compressed changelog and man page.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianFiles.cmake)
set(CPACK_KORVATH_SOURCE_DIR ${PROJECT_SOURCE_DIR})

include(CPack)
