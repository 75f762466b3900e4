// libFuzzer entry: every input is a player.ini, checked by
// CheckPlayerIni (tests/fuzz/player_ini_check.h).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/player_ini_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = CheckPlayerIni(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "player_ini check failed: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
