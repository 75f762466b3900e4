// libFuzzer entry: every input is a release archive, checked by CheckReleaseArchive
// (tests/fuzz/release_archive_check.h).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/release_archive_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = CheckReleaseArchive(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "release_archive check failed: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
