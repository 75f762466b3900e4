/* A shared library that loads but exports none of the six plug-in functions. */
__attribute__((visibility("default"))) int UnrelatedFunction(void) { return 42; }
