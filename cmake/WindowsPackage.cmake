# The Windows zip (cpack -G ZIP in the build folder): korvath-<version>-win64.zip holds one
# folder with korvath.exe, its images in texture/ beside it (where the program looks for
# them), the README, the licence, the tour in doc/ as tour.md and as the page tour.html with
# the pictures it shows (where the gallery's index page finds it to link) and, in licenses/, the
# licences of the libraries linked into korvath.exe. scripts/windows.sh gathers those into
# KORVATH_WINDOWS_PREFIX/licenses.

set(KORVATH_TEXTURES
    mandrill.bmp sun.bmp earth.bmp moon.bmp draw.bmp icecream.bmp)
list(TRANSFORM KORVATH_TEXTURES PREPEND ${PROJECT_SOURCE_DIR}/texture/)

set(KORVATH_WINDOWS_LICENSES ${KORVATH_WINDOWS_PREFIX}/licenses)
if(NOT EXISTS ${KORVATH_WINDOWS_LICENSES}/README.txt)
    message(FATAL_ERROR "No third-party licences in ${KORVATH_WINDOWS_LICENSES}; "
                        "scripts/windows.sh gathers them")
endif()

install(TARGETS korvath RUNTIME DESTINATION .)
install(FILES ${KORVATH_TEXTURES} DESTINATION texture)
install(FILES README.md LICENSE DESTINATION .)
include(${PROJECT_SOURCE_DIR}/cmake/InstallDocs.cmake)
korvath_install_docs(DESTINATION doc MARKDOWN docs/tour.md HTML docs/tour.md)
install(DIRECTORY ${KORVATH_WINDOWS_LICENSES}/ DESTINATION licenses)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME korvath)
set(CPACK_PACKAGE_VENDOR "The Korvath developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME korvath-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
