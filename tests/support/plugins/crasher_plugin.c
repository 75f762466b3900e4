/* A plug-in for tests that crashes when told to, as a careless plug-in would:
     ExecuteDLL("null N...")  writes through a null pointer at its N-th ExecuteDLL call
     ExecuteDLL("libc N...")  hands a null pointer to strlen at its N-th call: the fault lies in
                              the C library, not in the plug-in
     ExecuteDLL("hang N...")  never returns from its N-th call (it waits for signals for ever)
     setTimeDLL               writes through a null pointer when CRASHER_IN_SET_TIME is set
   Anything else passes. */
#include <stdlib.h>
#include <string.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "vantor2_plugin.h"

static int calls;

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    ++calls;
    const int when = atoi(text + (strlen(text) >= 5 ? 5 : strlen(text)));
    if (calls < when) return;
    if (strncmp(text, "null", 4) == 0) {
        volatile int *volatile nowhere = NULL;
        *nowhere = 1;
    }
    if (strncmp(text, "libc", 4) == 0) {
        const char *volatile nowhere = NULL;
        volatile size_t length = strlen(nowhere);
        (void)length;
    }
#ifndef _WIN32
    if (strncmp(text, "hang", 4) == 0)
        for (;;) pause();
#endif
}

VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) {
    (void)text;
    if (getenv("CRASHER_IN_SET_TIME")) {
        volatile int *volatile nowhere = NULL;
        *nowhere = 1;
    }
}
