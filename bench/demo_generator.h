// demo_generator.h: writes a large demo file shaped like a real one, scaled up.
//
//     const GeneratedDemo demo = GenerateDemoFile("data/big.file", 50 << 20, pluginNames);
//
// Many scenes of one to three blocks and one to four layers; each layer's effect has up to
// four variables (names and values as demos use them: numbers, colours, now and then a long
// text), one to eight script lines that refer to them, one or two plug-ins and sometimes a
// loading line. The content is pseudo-random but the same for the same size, and the file
// ends at the first scene that takes it past the size asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GeneratedDemo {
    std::string path;
    int64_t bytes = 0;
    int64_t lines = 0;
    int32_t scenes = 0;
};

GeneratedDemo GenerateDemoFile(const std::string& path, int64_t targetBytes, const std::vector<std::string>& plugins);
