/* Preloaded into every process of the sanitizer test run: dlclose leaves the OpenGL libraries
   (Mesa's driver, the EGL and GLX vendor libraries, their dispatch table) loaded.

   LeakSanitizer looks for leaks when the process ends, after SDL and libglvnd have unloaded
   these, and can then name neither the function nor the library of an allocation made inside
   them ("<unknown module>"). With them kept until the end, their frames are named, so lsan.supp
   can name the library a leak belongs to instead of hiding whole stacks. Every other library is
   closed as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <string.h>

int dlclose(void *handle) {
    static int (*real_dlclose)(void *);
    if (!real_dlclose) real_dlclose = (int (*)(void *))dlsym(RTLD_NEXT, "dlclose");
    struct link_map *map = NULL;
    static const char *const kept[] = {"/dri/", "libEGL", "libGLX", "libGL.", "libglapi", "libgbm"};
    if (handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        for (size_t i = 0; i < sizeof kept / sizeof kept[0]; ++i)
            if (strstr(map->l_name, kept[i])) return 0;
    return real_dlclose(handle);
}
