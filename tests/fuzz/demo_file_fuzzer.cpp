// libFuzzer entry: every input is a demo file, played and checked by CheckDemoFile, and taken
// through vantor2-demo's unbuild and build by CheckDemoSourceRoundTrip.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/demo_file_check.h"
#include "tests/fuzz/demo_source_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string broken = CheckDemoFile(data, size);
    if (broken.empty()) broken = CheckDemoSourceRoundTrip(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "demo file check failed: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
