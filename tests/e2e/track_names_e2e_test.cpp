// A line that names a controller track the file lacks, through the real player with no display:
// the example plug-in that reads it says so once, at the demo file's line, with the closest
// name the file has, while the demo plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/fixtures/demo_text.h"
#include "tests/support/fixtures/temp_dir.h"
#include "tests/support/processes/player_process.h"

namespace {

// The demo file's line that holds `text`, counted from 1.
int lineOf(const std::string& file, const std::string& text) {
    // The newline added to `text` makes the match end where a line ends, so a longer line that
    // merely starts with `text` is passed over. If nothing matches, `at` is npos and the loop
    // below stops at the file's end.
    const size_t at = file.find(text + "\n");
    EXPECT_NE(at, std::string::npos) << text;
    int line = 1;
    for (size_t i = 0; i < at && i < file.size(); ++i) line += file[i] == '\n';
    return line;
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(TrackNames, AMissingTrackIsSaidOnceAtItsLineWithTheClosestName) {
    TempWorkDir dir;
    std::filesystem::create_directories("plugins");
    std::filesystem::copy_file(EXAMPLE_PLUGIN_DIR "/gradient.so", "plugins/gradient.so");
    writeFile("data/controllers.txt", "track plasma.warp\n  0s 0.5\n");
    // Both lines name the same absent track but differ in their numbers, so `lineOf` can tell them
    // apart; only the first is expected in the report.
    const std::string misspelt = "plugins/gradient.so 0,0,0,@plasma.wrap,0,1";
    const std::string again = "plugins/gradient.so 1,1,1,@plasma.wrap,0,1";
    const std::string unlike = "plugins/gradient.so 0,0,0,0,@zebra,1";
    DemoText demo;
    // "End" starts at 0.5 s, so the three lines run over many frames before the exit line, giving
    // a repeated message the chance to show.
    demo.scenes = {{.name = "Sky",
                    .blocks = {{0, 100000}},
                    .layers = {{.script = {misspelt, again, unlike}, .plugins = {"plugins/gradient.so"}}}},
                   {.name = "End", .blocks = {{50, 150}}, .layers = {{.script = {"exit "}}}}};
    demo.write();
    // Read back as written, because the expected line numbers depend on how `DemoText` lays the
    // file out.
    const std::string file = readFile("data/demo.file");

    PlayerProcess player(PLAYER_PATH, {"-w"},
                         {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "offscreen"}});
    ASSERT_EQ(player.waitExit(120), 0) << player.standardError();
    const std::string said = player.standardError();

    const std::string closeOne = "data/demo.file:" + std::to_string(lineOf(file, misspelt)) +
                                 ": the line '0,0,0,@plasma.wrap,0,1' names the track 'plasma.wrap', which "
                                 "data/controllers.txt lacks (it reads as 0); did you mean 'plasma.warp'?\n";
    // No track name is close to 'zebra', so this message ends without a suggestion.
    const std::string farOne = "data/demo.file:" + std::to_string(lineOf(file, unlike)) +
                               ": the line '0,0,0,0,@zebra,1' names the track 'zebra', which data/controllers.txt "
                               "lacks (it reads as 0)\n";
    EXPECT_EQ(occurrences(said, closeOne), 1) << said;
    EXPECT_EQ(occurrences(said, farOne), 1) << said;
    // Catches a second report of 'plasma.wrap' at the line of `again`, whose different text the
    // two exact matches above would miss.
    EXPECT_EQ(occurrences(said, "names the track"), 2) << "each track once, whatever the lines and frames:\n" << said;
}

}  // namespace
