// The programs that play a demo hand plug-ins the music through one C function of their own
// (sdk/vantor2_music.h), and the place of the script line being run through another
// (vantor2_line_place, sdk/vantor2_plugin.h), which a plug-in finds by name in the executable:
// they are among the executable's dynamic symbols, as the only names the build adds there.
// Labelled windows, the Windows players' export tables too (the MinGW builds' folders come from
// the Windows phase).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/modules/binary_header.h"

namespace {

std::vector<std::string> exportsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(bytes.empty()) << path;
    return ReadBinaryHeader(bytes).exports;
}

#ifdef WINDOWS_PLAYERS
TEST(MusicExport, TheWindowsPlayersExportTheMusicAndTheLinePlaceAloneByTheirPlainNames) {
    for (const char* player : {WINDOWS_PLAYERS}) {
        SCOPED_TRACE(player);
        EXPECT_EQ(exportsOf(player), (std::vector<std::string>{"vantor2_line_place", "vantor2_music_samples"}));
    }
}
#else
bool exports(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(MusicExport, TheProgramsThatPlayADemoExportTheMusicAndTheLinePlace) {
    for (const char* program : {PLAYER_PATH, CAPTURE_PATH, PREVIEW_PATH}) {
        SCOPED_TRACE(program);
        const std::vector<std::string> names = exportsOf(program);
        EXPECT_TRUE(exports(names, "vantor2_music_samples"));
        EXPECT_TRUE(exports(names, "vantor2_line_place"));
        // That name alone of the program's own, not every symbol: none of its functions' names,
        // plain or mangled, is among them.
        for (const char* own : {"playDemo", "ShareMusicSamples", "PullOutput"}) {
            const auto holds = [own](const std::string& name) { return name.find(own) != std::string::npos; };
            EXPECT_EQ(std::find_if(names.begin(), names.end(), holds), names.end()) << own;
        }
    }
    EXPECT_FALSE(exports(exportsOf(INSPECT_PATH), "vantor2_music_samples")) << "it plays no demo";
}
#endif

}  // namespace
