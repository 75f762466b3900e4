/* A plug-in for long runs: it only counts, so millions of calls cost neither disk nor memory.
   It counts the calls of each export and watches the demo time it is sent: the smallest and
   largest step between one setTimeDLL text and the next. A test reads the figures through
   CounterFigures, found with dlsym on the module. */
#include <stdlib.h>

#include "vantor2_plugin.h"

struct CounterFigures {
    long long init, controller, time, block, execute;
    long long timeSteps;           /* setTimeDLL calls after the first */
    long long minStep, maxStep;    /* between consecutive setTimeDLL times, in ms */
    long long lastTime;
};

static struct CounterFigures figures;

VANTOR2_EXPORT const struct CounterFigures *CounterFigures(void) { return &figures; }

VANTOR2_EXPORT void VANTOR2_CALL InitDLL(const char *text) { (void)text; ++figures.init; }
VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) { (void)text; ++figures.controller; }
VANTOR2_EXPORT void VANTOR2_CALL getBlockInfo(const char *text) { (void)text; ++figures.block; }
VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) { (void)text; ++figures.execute; }
VANTOR2_EXPORT void VANTOR2_CALL FreeDLL(const char *text) { (void)text; }

VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) {
    const long long time = strtoll(text, NULL, 10);
    if (figures.time > 0) {
        const long long step = time - figures.lastTime;
        if (figures.timeSteps == 0 || step < figures.minStep) figures.minStep = step;
        if (figures.timeSteps == 0 || step > figures.maxStep) figures.maxStep = step;
        ++figures.timeSteps;
    }
    figures.lastTime = time;
    ++figures.time;
}
