/* A plug-in whose initialisation, run as the library is loaded, goes wrong: built with
   TROUBLE_CRASHES it dies of a segmentation fault, otherwise it never returns. */
#include <signal.h>
#include <unistd.h>

#include "vantor2_plugin.h"

__attribute__((constructor)) static void on_load(void) {
#ifdef TROUBLE_CRASHES
    raise(SIGSEGV);
#else
    for (;;) pause();
#endif
}

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) { (void)text; }
