// libFuzzer entry: every input goes through CheckShaderLine (tests/fuzz/shader_line_check.h).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/shader_line_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = CheckShaderLine(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "shader_line check failed: %s\n", broken.c_str());
        // libFuzzer keeps an input as a finding when the process dies on it, so a failed check
        // must abort; a returned value would not do that.
        std::abort();
    }
    return 0;
}
