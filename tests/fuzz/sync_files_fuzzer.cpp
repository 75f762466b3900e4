// libFuzzer entry: every input is a sync editor's project or .track file, checked by
// CheckSyncFiles (tests/fuzz/sync_files_check.h).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/sync_files_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = CheckSyncFiles(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "sync_files check failed: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
