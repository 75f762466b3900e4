/* A plug-in for end-to-end tests that stands in front of a real one. Installed under the real
   plug-in's name, it loads "<its own path>.real", hands every call on to it and notes what it
   received in $VANTOR_CALLS_FILE (or "forwarded_calls.txt" in the working directory):

       <own file name> TAB <demo second> TAB <export> TAB <text> LF

   <demo second> is the last demo time received, in whole seconds, or -1 before the first.
   At hundreds of frames a second a full record would be huge, so repeats are left out: within
   one demo second each distinct text of an export is noted once (for getBlockInfo, each block
   once; for setTimeDLL, the first time of the second). InitDLL also notes whether the real
   plug-in loaded, as export "Forwarding" with text "loaded" or the loader's message. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vantor2_plugin.h"

#define SEEN_MAX 256

static int anchor;
static void *real;
static long second = -1;
static char *seen[SEEN_MAX];
static int seen_count;

static const char *own_path(void) {
    Dl_info info;
    return dladdr(&anchor, &info) && info.dli_fname ? info.dli_fname : "?";
}

static void note(const char *export_name, const char *text) {
    const char *path = own_path(), *slash = strrchr(path, '/');
    const char *file = getenv("VANTOR_CALLS_FILE");
    FILE *f = fopen(file && *file ? file : "forwarded_calls.txt", "a");
    if (!f) return;
    fprintf(f, "%s\t%ld\t%s\t%s\n", slash ? slash + 1 : path, second, export_name, text);
    fclose(f);
}

/* 1 the first time this key comes within the current demo second. */
static int first_in_second(const char *export_name, const char *key) {
    char buf[1200];
    snprintf(buf, sizeof buf, "%s %s", export_name, key);
    for (int i = 0; i < seen_count; ++i)
        if (!strcmp(seen[i], buf)) return 0;
    if (seen_count < SEEN_MAX) seen[seen_count++] = strdup(buf);
    return 1;
}

static void forward(const char *export_name, const char *text) {
    void *address = real ? dlsym(real, export_name) : NULL;
    Vantor2Entry entry;
    memcpy(&entry, &address, sizeof entry); /* dlsym's object pointer to a function pointer */
    if (entry) entry(text);
}

VANTOR2_EXPORT void VANTOR2_CALL InitDLL(const char *text) {
    char path[1024];
    snprintf(path, sizeof path, "%s.real", own_path());
    real = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    note("Forwarding", real ? "loaded" : dlerror());
    note("InitDLL", text);
    forward("InitDLL", text);
}

VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) {
    note("AssignController", text);
    forward("AssignController", text);
}

VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) {
    long s = atol(text) / 1000;
    if (s != second) {
        second = s;
        for (int i = 0; i < seen_count; ++i) free(seen[i]);
        seen_count = 0;
        note("setTimeDLL", text);
    }
    forward("setTimeDLL", text);
}

VANTOR2_EXPORT void VANTOR2_CALL getBlockInfo(const char *text) {
    char block[64];
    snprintf(block, sizeof block, "%s", text);
    char *last = strrchr(block, ','); /* the block is the text without its time */
    if (last) *last = '\0';
    if (first_in_second("getBlockInfo", block)) note("getBlockInfo", text);
    forward("getBlockInfo", text);
}

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    if (first_in_second("ExecuteDLL", text)) note("ExecuteDLL", text);
    forward("ExecuteDLL", text);
}

VANTOR2_EXPORT void VANTOR2_CALL FreeDLL(const char *text) {
    note("FreeDLL", text);
    forward("FreeDLL", text);
}
