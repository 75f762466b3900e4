// musical_report.h: the positions in the music of the times a demo source wrote in bars and
// beats or in orders and rows, put beside their seconds in a report (demo_report.h): blocks,
// each track's first and last key, and how its keys repeat.
//
//     DemoReport report = InspectDemo(input.path(), options);
//     AddMusicalTimes(input, report);        // nothing for a demo file
#pragma once

#include "demo_source/demo_input.h"
#include "diagnostics/demo_report.h"

void AddMusicalTimes(const DemoInput& input, DemoReport& report);
