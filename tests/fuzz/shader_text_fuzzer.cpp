// libFuzzer entry: every input is a shader and the files it may name, checked by
// CheckShaderText (tests/fuzz/shader_text_check.h).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/shader_text_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = CheckShaderText(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "shader_text check failed: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
