/* Needs the leaf library, which only the fixtures' folder has, and the maths library, which the
   desktop has. */
#include <math.h>

int bundleFixtureLeaf(void);
double bundleFixtureMiddle(double x) { return sqrt(x) + bundleFixtureLeaf(); }
