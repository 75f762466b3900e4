/* A plain shared library that plug-ins link, which happens to export five of the six plug-in
   names (all but ExecuteDLL), as a helper library shared by several plug-ins might. The player
   must call none of them on behalf of a plug-in that links it; loaded as a module of its own, it
   is a plug-in like any other. Each call is recorded as the recording plug-ins do:

       <own file name> TAB <export> TAB <text> LF

   helper_record() is what the plug-ins linking it record their own calls with. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vantor2_plugin.h"

static int anchor;

/* Records one call under the file name of the object that holds `owner`. */
VANTOR2_VISIBLE void helper_record(const void *owner, const char *export_name, const char *text) {
    Dl_info info;
    const char *path = dladdr(owner, &info) && info.dli_fname ? info.dli_fname : "?";
    const char *slash = strrchr(path, '/');
    const char *file = getenv("VANTOR_CALLS_FILE");
    FILE *f = fopen(file && *file ? file : "plugin_calls.txt", "a");
    if (f) {
        fprintf(f, "%s\t%s\t%s\n", slash ? slash + 1 : path, export_name, text);
        fclose(f);
    }
}

VANTOR2_EXPORT void VANTOR2_CALL InitDLL(const char *text) { helper_record(&anchor, "InitDLL", text); }
VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) { helper_record(&anchor, "AssignController", text); }
VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) { helper_record(&anchor, "setTimeDLL", text); }
VANTOR2_EXPORT void VANTOR2_CALL getBlockInfo(const char *text) { helper_record(&anchor, "getBlockInfo", text); }
VANTOR2_EXPORT void VANTOR2_CALL FreeDLL(const char *text) { helper_record(&anchor, "FreeDLL", text); }
