// The GLUT subset's binding to the page: a WebGL2 context on the canvas, frames from
// requestAnimationFrame, and the functions the page's script calls with its events.
//
// The browser may take the context away (a graphics driver reset, too many pages drawing with
// WebGL) and give it back empty. The loss is taken (so that the browser will give it back) and
// told to the page, which says so (Module.onContextLost); given back, the context is made
// current, the GL subset makes its objects again, the window is drawn again and the page is
// told whether that worked (Module.onContextRestored).

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>

#include "GL/kgl.h"
#include "Glut.h"

namespace kglut {
namespace {

constexpr const char* kCanvas = "#canvas";
bool frameRequested = false;
double startTime = 0.0;
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;

EM_BOOL onAnimationFrame(double /*time*/, void* /*userData*/)
{
    frameRequested = false;
    deliverFrame();
    return EM_FALSE;  // deliverFrame asks again when there is more to do
}

EM_BOOL onContextLost(int /*eventType*/, const void* /*reserved*/, void* /*userData*/)
{
    deliverContextLost();
    EM_ASM({
        if (Module.onContextLost)
            Module.onContextLost();
    });
    return EM_TRUE;  // the default is prevented: the browser may then give the context back
}

EM_BOOL onContextRestored(int /*eventType*/, const void* /*reserved*/, void* /*userData*/)
{
    emscripten_webgl_make_context_current(context);
    const bool restored = kgl::restoreContextObjects() && !emscripten_is_webgl_context_lost(context);
    if (restored)
        deliverContextRestored();
    else
        std::fprintf(stderr, "korvath: the drawing context came back, but cannot be drawn in again\n");
    EM_ASM(
        {
            if (Module.onContextRestored)
                Module.onContextRestored($0 != 0);
        },
        restored ? 1 : 0);
    return EM_TRUE;
}

}  // namespace

bool platformCreateWindow(const char* title, int width, int height)
{
    startTime = emscripten_get_now();
    platformSetTitle(title);
    platformResize(width, height);

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // One sample per pixel and an opaque canvas, as the native window's visual.
    attributes.antialias = EM_FALSE;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        std::fprintf(stderr, "korvath: this browser gives no WebGL2 context\n");
        EM_ASM({
            if (Module.onNoWebGL2)
                Module.onNoWebGL2();
        });
        return false;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, onContextRestored);
    return true;
}

void platformSetTitle(const char* title) { emscripten_set_window_title(title); }

void platformResize(int width, int height) { emscripten_set_canvas_element_size(kCanvas, width, height); }

void platformRequestFrame()
{
    if (frameRequested)
        return;
    frameRequested = true;
    emscripten_request_animation_frame(onAnimationFrame, nullptr);
}

double platformNow() { return emscripten_get_now() - startTime; }

// main returns after glutMainLoop; the runtime stays, and the page's events and frames drive
// the program from here on.
void platformMainLoop() {}

}  // namespace kglut

// The page's script calls these with canvas pixels, y down.
extern "C" {

EMSCRIPTEN_KEEPALIVE void kglut_mouse(int button, int state, int x, int y)
{
    kglut::deliverMouse(button, state, x, y);
}

EMSCRIPTEN_KEEPALIVE void kglut_motion(int x, int y) { kglut::deliverMotion(x, y); }

// The canvas's new size, from the page's layout.
EMSCRIPTEN_KEEPALIVE void kglut_reshape(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    kglut::platformResize(width, height);
    kglut::deliverReshape(width, height);
}

EMSCRIPTEN_KEEPALIVE int kglut_menu_pick(int menu, int value)
{
    return kglut::deliverMenuPick(menu, value) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void kglut_menu_status(int inUse, int x, int y)
{
    kglut::deliverMenuStatus(inUse != 0, x, y);
}

EMSCRIPTEN_KEEPALIVE void kglut_window_status(int state) { kglut::deliverWindowStatus(state); }

// The attached menu's tree as JSON (see Glut.h); the text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kglut_menu_json(int button)
{
    static std::string json;
    json = kglut::menuTreeJson(button);
    return json.c_str();
}

}  // extern "C"
