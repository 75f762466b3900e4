// libFuzzer entry: every input goes through CheckDemoSourceText (tests/fuzz/demo_source_text_check.h).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/demo_source_text_check.h"

// Turns a broken rule into an abort, which libFuzzer treats as a crash and keeps the input for;
// the reason goes to stderr first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = CheckDemoSourceText(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "demo_source check failed: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
