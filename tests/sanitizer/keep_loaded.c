/* Preloaded into every process of the sanitizer test run: dlclose unloads nothing.

   LeakSanitizer looks for leaks when the process ends, after libraries such as Mesa's driver
   have been unloaded, and can then name neither the function nor the library of an allocation
   made inside them ("<unknown module>"). With every library kept until the end, each frame is
   named, so lsan.supp can name the library a leak belongs to instead of hiding whole stacks.
   Nothing in the player depends on unloading: plug-ins are never unloaded anyway. */
int dlclose(void *handle) {
    (void)handle;
    return 0;
}
