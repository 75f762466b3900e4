// libFuzzer entry: every input is a plug-in's description and a line's arguments, checked by
// CheckPluginDescription (tests/fuzz/plugin_description_check.h).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/plugin_description_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = CheckPluginDescription(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "plugin_description check failed: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
