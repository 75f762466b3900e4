/*
 * An empty body, so callers need no system check of their own.
 */
#include "platform/process/starting_console.h"

void ReachStartingConsole() {}
