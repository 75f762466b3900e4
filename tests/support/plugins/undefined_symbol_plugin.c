/* A plug-in that needs a function no library defines: it builds, and does not load. */
#include "vantor2_plugin.h"

void vantor_test_function_nobody_defines(void);

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    (void)text;
    vantor_test_function_nobody_defines();
}
