/* A plug-in that defines ExecuteDLL alone and links libplugin_helper.so, which exports the other
   five names: it records its commands through the helper's helper_record(). */
#include "vantor2_plugin.h"

void helper_record(const void *owner, const char *export_name, const char *text);

static int anchor;

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) { helper_record(&anchor, "ExecuteDLL", text); }
