// tracks_input.h: the controller tracks the inspector checks for a demo input: a source's own
// [[track]] tables, which `vantor2-demo build` writes to data/controllers.txt, each named by
// its place in the source; otherwise data/controllers.txt as it stands.
#pragma once

#include "demo_source/demo_input.h"
#include "diagnostics/track_report.h"

ControllerText ControllersFor(const DemoInput& input);
