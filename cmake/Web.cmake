# The browser build, configured with emcmake (scripts/web.sh): the unchanged GL layer compiled
# against the OpenGL 1.x and GLU subset of web/gl and the GLUT subset of web/glut, both drawing
# through WebGL2, linked to korvath.js and korvath.wasm. The page (web/index.html) is kept in the
# repository: the toolchain's own HTML output cannot be minified by Debian's emscripten 3.1.6.

add_subdirectory(web/gl)

# The window, its callbacks and the menus recorded for the page's HTML menu.
add_library(korvath_glut STATIC
    web/glut/include/GL/freeglut.h
    web/glut/include/GL/glut.h
    web/glut/Glut.h         web/glut/Glut.cpp
    web/glut/GlutBrowser.cpp
)
target_include_directories(korvath_glut PUBLIC ${PROJECT_SOURCE_DIR}/web/glut/include
                                        PRIVATE ${PROJECT_SOURCE_DIR}/web/glut)
target_link_libraries(korvath_glut PUBLIC korvath_glsubset)

# The GL layer's renderer, lighting, menu tree and callbacks; the native layer's freeglut
# platform, PNG gallery, shaders and desktop identity have no place in a page.
add_library(korvath_gl STATIC
    src/GLRenderer.h  src/GLRenderer.cpp
    src/GLLighting.h  src/GLLighting.cpp
    src/GLMenuTree.h  src/GLMenuTree.cpp
    src/GLPlatform.h  src/GLPlatform.cpp
    src/Korvath.cpp
)
target_link_libraries(korvath_gl PUBLIC korvath_core korvath_glut korvath_glsubset)

# The page's main, and the gallery's hooks for the page's tests, linked twice: korvath.js beside
# korvath.wasm for the served folder, and korvath-single.js with the wasm inside it, which
# web/single-page.js puts into korvath.html, the page that runs opened as a file.
add_library(korvath_page_main OBJECT
    web/WebMain.cpp
    web/FrameReadback.h web/FrameReadback.cpp
)
target_link_libraries(korvath_page_main PRIVATE korvath_gl korvath_gallery)
set(korvath_web_link_options
    -sUSE_WEBGL2=1
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    # The page writes the images into the program's file system before main runs.
    -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','addRunDependency','removeRunDependency']"
)
foreach(program korvath korvath-single)
    add_executable(${program} $<TARGET_OBJECTS:korvath_page_main>)
    target_link_libraries(${program} PRIVATE korvath_gl korvath_gallery)
    set_target_properties(${program} PROPERTIES SUFFIX ".js")
    target_link_options(${program} PRIVATE ${korvath_web_link_options})
endforeach()
target_link_options(korvath-single PRIVATE -sSINGLE_FILE=1)
