// Preloaded (LD_PRELOAD) into the sanitizer build of korvath by the end-to-end tests and the
// soak, never linked into the program.
// At exit Xlib closes the display and the GL driver module is unloaded before the leak checker
// runs. The driver's own buffers then look leaked from "<unknown module>", which no suppression
// can name, and Quit ends with status 1. This dlclose marks each module as never to be unloaded
// before passing the call on, so the driver's frames keep their module's name and
// tests/lsan.supp matches them. Allocations made by korvath's own code carry korvath's frames
// either way, so their leaks are still reported.

#include <dlfcn.h>
#include <link.h>

extern "C" int dlclose(void* handle)
{
    using Close = int (*)(void*);
    static const Close next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr &&
        map->l_name[0] != '\0')
        dlopen(map->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return next != nullptr ? next(handle) : 0;
}
