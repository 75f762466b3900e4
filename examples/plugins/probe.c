/* probe: draws nothing and writes every call it receives to standard error, one line each, so an
   author can see exactly what the player sends and when:

       probe cube.so: InitDLL ""
       probe cube.so: setTimeDLL "4600"
       probe cube.so: ExecuteDLL "1.5,2,0,1"

   The line starts with "probe" and the plug-in's own file name, so several copies under the
   names a demo uses (copy probe.so to plugins/cube.so, plugins/text.so, ...) tell which one was
   called. The text stands between double quotes exactly as received, so blanks at either end
   show; a double quote, a backslash and any byte below 0x20 or 0x7F are written as \", \\ and
   \xNN, which keeps every call on one line. Bytes from 0x80 up are written as they are.

   It is built with the example plug-ins but changes nothing unless a demo names it. */
#define _GNU_SOURCE
#include <stdio.h>
#include <string.h>

#include "common/own_file_name.h"
#include "vantor2_plugin.h"


static void report(const char *export_name, const char *text) {
    /* Gathered in a buffer and written in one call for the usual short text. */
    char line[4096];
    size_t n = (size_t)snprintf(line, sizeof line, "probe %s: %s \"", own_file_name(), export_name);
    FILE *err = stderr;
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p) {
        if (n + 8 > sizeof line) { /* flush a long text in pieces; it stays one line */
            fwrite(line, 1, n, err);
            n = 0;
        }
        if (*p == '"' || *p == '\\') {
            line[n++] = '\\';
            line[n++] = (char)*p;
        } else if (*p < 0x20 || *p == 0x7F) {
            n += (size_t)snprintf(line + n, sizeof line - n, "\\x%02X", *p);
        } else {
            line[n++] = (char)*p;
        }
    }
    line[n++] = '"';
    line[n++] = '\n';
    fwrite(line, 1, n, err);
    fflush(err);
}

VANTOR2_EXPORT void VANTOR2_CALL InitDLL(const char *text) { report("InitDLL", text); }
VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) { report("AssignController", text); }
VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) { report("setTimeDLL", text); }
VANTOR2_EXPORT void VANTOR2_CALL getBlockInfo(const char *text) { report("getBlockInfo", text); }
VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) { report("ExecuteDLL", text); }
VANTOR2_EXPORT void VANTOR2_CALL FreeDLL(const char *text) { report("FreeDLL", text); }
