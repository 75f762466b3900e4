#include "model/stale_demo_file.h"

#include <filesystem>
#include <system_error>

std::string StaleDemoFileNote(const std::string& demoFile, const std::string& source) {
    // The file system's own times, to the nanosecond where it keeps them, on every system.
    std::error_code noBuilt, noSource;
    const auto built = std::filesystem::last_write_time(demoFile, noBuilt);
    const auto written = std::filesystem::last_write_time(source, noSource);
    if (noBuilt || noSource) return "";
    return written > built ? demoFile + " is older than " + source + ": run vantor2-demo build " + source : "";
}
