/*
 * Words a note when a demo's source was modified strictly later than the built file, and gives an
 * empty string otherwise.
 */
#include "playback/stale_demo_file.h"

#include <sys/stat.h>

std::string StaleDemoFileNote(const std::string& demoFile, const std::string& source) {
    struct stat built {}, written {};
    if (stat(demoFile.c_str(), &built) != 0 || stat(source.c_str(), &written) != 0) return "";
    // Nanoseconds decide only within the same second: 11.1 s is later than 10.9 s.
    const bool newer = written.st_mtim.tv_sec != built.st_mtim.tv_sec ? written.st_mtim.tv_sec > built.st_mtim.tv_sec
                                                                       : written.st_mtim.tv_nsec > built.st_mtim.tv_nsec;
    return newer ? demoFile + " is older than " + source + ": run vantor2-demo build" : "";
}
