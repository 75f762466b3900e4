/* Needs arc4random, which the C library has only from version 2.36 on. */
#include <stdlib.h>

unsigned bundleFixtureRandom(void) { return arc4random(); }
