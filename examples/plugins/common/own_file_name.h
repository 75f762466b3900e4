/* own_file_name.h: the file name of the plug-in library that includes this ("probe.so",
   "rec.dll"), without its folder; "?" when the system cannot say. */
#ifndef OWN_FILE_NAME_H
#define OWN_FILE_NAME_H

#include <stdio.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

static int own_file_name_anchor; /* an address inside this library */

static const char *own_file_name(void) {
    static char name[256];
    if (!name[0]) {
        const char *path = "?";
#ifdef _WIN32
        static char module_path[MAX_PATH];
        HMODULE self = NULL;
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               (LPCSTR)&own_file_name_anchor, &self) &&
            GetModuleFileNameA(self, module_path, sizeof module_path) > 0)
            path = module_path;
        const char *slash = strrchr(path, '\\');
#else
        Dl_info info;
        if (dladdr(&own_file_name_anchor, &info) && info.dli_fname) path = info.dli_fname;
        const char *slash = strrchr(path, '/');
#endif
        snprintf(name, sizeof name, "%s", slash ? slash + 1 : path);
    }
    return name;
}

#endif
