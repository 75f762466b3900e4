// libFuzzer entry: every input is a file that might be a library or a program, read by
// CheckBinaryHeader (tests/fuzz/binary_header_check.h).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/binary_header_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = CheckBinaryHeader(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "binary_header check failed: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
