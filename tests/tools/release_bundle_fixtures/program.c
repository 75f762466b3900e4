/* Needs the middle library, and through it the leaf. */
double bundleFixtureMiddle(double x);
int main(int argc, char **argv) { (void)argv; return (int)bundleFixtureMiddle(argc); }
