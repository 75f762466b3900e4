/* A plug-in for tests: appends one line per call to the calls file, so a test can read back
   exactly what the player sent and in which order:

       <own file name> TAB <export> TAB <text> LF

   The calls file is $VANTOR_CALLS_FILE, or "plugin_calls.txt" in the working directory.
   Built five ways: with every export, with ExecuteDLL alone (RECORDER_EXECUTE_ONLY), one that
   overwrites each text after recording it (RECORDER_SCRIBBLES), and one whose InitDLL holds the
   player until a file "release" appears in the working directory (RECORDER_WAITS), so a test can
   look at the player while it is still loading; and with RECORDER_DESCRIBED, every export and a
   description of its lines (one whole number from 1 to 9), which only the tools call. ExecuteDLL takes at least $RECORDER_EXECUTE_MS
   milliseconds when that is set, as a plug-in drawing on a slow or loaded machine would. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#ifdef RECORDER_WAITS
#include <unistd.h>
#endif

#include "examples/plugins/common/own_file_name.h"
#include "vantor2_plugin.h"

#ifdef RECORDER_DESCRIBED
VANTOR2_DESCRIBE("args: n:integer[1..9]\n")
#endif


static void record(const char *export_name, char *text) {
    const char *path = getenv("VANTOR_CALLS_FILE");
    FILE *f = fopen(path && *path ? path : "plugin_calls.txt", "ab");  /* binary: the same bytes on every system */
    if (f) {
        fprintf(f, "%s\t%s\t%s\n", own_file_name(), export_name, text);
        fclose(f);
    }
#ifdef RECORDER_SCRIBBLES
    /* Tokenise in place and then blot out everything, as careless C plug-ins do. */
    strtok(text, ",");
    memset(text, '#', strlen(text));
#endif
}

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    record("ExecuteDLL", (char *)text);
    const char *ms = getenv("RECORDER_EXECUTE_MS");
    if (ms && *ms) {
        const long n = atol(ms);
        const struct timespec pause = {n / 1000, (n % 1000) * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
}
#ifndef RECORDER_EXECUTE_ONLY
VANTOR2_EXPORT void VANTOR2_CALL InitDLL(const char *text) {
    record("InitDLL", (char *)text);
#ifdef RECORDER_WAITS
    /* At least 120 s, far beyond what a test needs to release it: only a test that never does
       reaches it, and the player then goes on instead of hanging for ever. */
    const struct timespec pause = {0, 10 * 1000 * 1000};
    for (int i = 0; i < 12000 && access("release", F_OK) != 0; ++i) nanosleep(&pause, NULL);
#endif
}
VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) { record("AssignController", (char *)text); }
VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) { record("setTimeDLL", (char *)text); }
VANTOR2_EXPORT void VANTOR2_CALL getBlockInfo(const char *text) { record("getBlockInfo", (char *)text); }
VANTOR2_EXPORT void VANTOR2_CALL FreeDLL(const char *text) { record("FreeDLL", (char *)text); }
#endif
