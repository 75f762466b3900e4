/* The last library of the chain: needs the C library alone. */
int bundleFixtureLeaf(void) { return 1; }
