// libFuzzer entry: every input is what a sync editor sends, and how it is cut into pieces,
// checked by CheckSyncLink (tests/fuzz/sync_link_check.h).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/sync_link_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = CheckSyncLink(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "sync_link check failed: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
