/* Describes its lines and the tracks it reads, and draws nothing: for the tools' checks against a
   description. Built three ways: as it is; with DESCRIBED_BADLY, a description that does not
   read; with DESCRIBED_MISSPELT, its time entry spelt SetTimeDLL, which the player never calls. */
#include "vantor2_plugin.h"

#ifdef DESCRIBED_BADLY
VANTOR2_DESCRIBE("args: count:nubmer\n")
#else
VANTOR2_DESCRIBE("args: count:integer[1..100], size:number(0..]=1?\n"
                 "keywords: fast\n"
                 "tracks: glow, plasma.*\n")
#endif

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) { (void)text; }

#ifdef DESCRIBED_MISSPELT
VANTOR2_EXPORT void VANTOR2_CALL SetTimeDLL(const char *text) { (void)text; }
#else
VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) { (void)text; }
#endif
