/* A plug-in that does nothing: what the player costs is then all that a benchmark measures. */
#include "vantor2_plugin.h"

VANTOR2_EXPORT void VANTOR2_CALL InitDLL(const char *text) { (void)text; }
VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) { (void)text; }
VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) { (void)text; }
VANTOR2_EXPORT void VANTOR2_CALL getBlockInfo(const char *text) { (void)text; }
VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) { (void)text; }
VANTOR2_EXPORT void VANTOR2_CALL FreeDLL(const char *text) { (void)text; }
