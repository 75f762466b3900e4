// A demo written on Windows, whose names differ from its files in case and use backslashes,
// through the real player, capture and inspector binaries with no display: it plays as it would
// on Windows, and the inspector warns about every name found only by ignoring case.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/png/png_image.h"
#include "tests/support/fixtures/demo_text.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/temp_dir.h"
#include "tests/support/processes/player_process.h"
#include "tests/support/processes/spawn_program.h"

namespace {

namespace fs = std::filesystem;

const EnvironmentChanges kNoDisplay = {
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "offscreen"}};

// The exit code of a tool run in the working directory, its standard output in `output`.
int runTool(const std::vector<std::string>& command, std::string& output) {
    const pid_t pid = SpawnProgram(command, kNoDisplay, "tool_stdout.txt", "tool_stderr.txt");
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    output = readFile("tool_stdout.txt") + readFile("tool_stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class PortableNames : public ::testing::Test {
protected:
    // The files in Linux's spelling; the demo names each in another case, with backslashes.
    void SetUp() override {
        installTestPlugin("recorder.so", "plugins/up.so");
        fs::create_directories("data");
        fs::copy_file(SHADER_PLUGIN, "plugins/shader.so");
        fs::copy_file(AUDIO_CLIP_DIR "/clip_44100_2.ogg", "data/music.ogg");
        const uint8_t colour[3] = {200, 40, 90};
        writeFile("data/noise.png", EncodePng(1, 1, colour));
        // The picture's colour, which only a shader that found its image can draw.
        writeFile("data/plasma.frag",
                  "// iChannel0: Data\\Noise.PNG\n"
                  "void mainImage(out vec4 c, in vec2 p) { c = vec4(texture(iChannel0, vec2(0.5)).rgb, 1.0); }\n");
        DemoText demo;
        demo.music = "DATA\\Music.ogg";
        demo.scenes = {{.name = "Run",
                        .blocks = {{0, 100000}},
                        .layers = {{.script = {"plugins\\SHADER.DLL data\\Plasma.FRAG", "plugins\\UP.DLL frame"},
                                    .plugins = {"plugins\\SHADER.DLL", "plugins\\UP.DLL"}}}},
                       {.name = "End", .blocks = {{30, 100}}, .layers = {{.script = {"exit "}}}}};
        demo.write();
    }
    TempWorkDir dir;
};

TEST_F(PortableNames, ADemoWrittenOnWindowsPlaysOnLinux) {
    PlayerProcess player(PLAYER_PATH, {"-w"}, kNoDisplay);
    ASSERT_EQ(player.waitExit(120), 0) << player.standardError();
    // Nothing failed to load or read: the player and the shader plug-in say so on standard error.
    EXPECT_EQ(player.standardError(), "");
    EXPECT_EQ(callsOf("up.so", "InitDLL"), 1);
    EXPECT_GE(callsOf("up.so", "ExecuteDLL", "frame,0,0"), 2);

    std::string output;
    ASSERT_EQ(runTool({CAPTURE_PATH, "--to", "0.05", "--size", "32x24", "out"}, output), 0) << output;
    const RgbImage frame = DecodePng(readFile("out/frame-000001.png"));
    ASSERT_EQ(frame.width, 32);
    const size_t centre = (12 * 32 + 16) * 3;
    EXPECT_EQ(std::vector<uint8_t>(frame.rgb.begin() + centre, frame.rgb.begin() + centre + 3),
              (std::vector<uint8_t>{200, 40, 90}))
        << "the shader found its file and its image";
}

TEST_F(PortableNames, TheInspectorWarnsAboutEveryNameFoundByCase) {
    std::string output;
    EXPECT_EQ(runTool({INSPECT_PATH}, output), 1) << "warnings only:\n" << output;
    for (const char* warning : {
             "DATA\\Music.ogg: found as data/music.ogg; works only where names ignore case",
             "plugins\\SHADER.DLL: found as plugins/shader.so; works only where names ignore case",
             "plugins\\UP.DLL: found as plugins/up.so; works only where names ignore case",
             "data\\Plasma.FRAG: found as data/plasma.frag; works only where names ignore case",
             "Data\\Noise.PNG: found as data/noise.png; works only where names ignore case",
         })
        EXPECT_NE(output.find(warning), std::string::npos) << warning << " in:\n" << output;
    EXPECT_EQ(output.find("not found"), std::string::npos) << output;
    EXPECT_EQ(output.find("cannot"), std::string::npos) << output;
}

}  // namespace
