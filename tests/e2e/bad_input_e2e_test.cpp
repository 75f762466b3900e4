// Bad input through the real player binary, run with no display on SDL's offscreen driver (which
// the player accepts when asked for it): demo files, music files and plug-in modules.
//
// Every row runs the player once. A demo file ends as the demo file reader says, here asked in
// this process on the same file: with its error, the player exits with code 1 and the error's
// text on standard error; without one, the demo plays (the plug-in gets its frames, where the
// file gives it any) until it is closed or reaches an exit line, and the player exits with 0.
// Music and plug-in modules never stop the demo. No row may end by a signal, leave a sanitizer
// report, or take 200 MB of memory or more (normal build). Where a row gives them, the lines the
// player writes to standard error about the demo ("vantor2-player: ...") are exactly those. Each
// row prints one line of the table.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixtures/bad_demo_files.h"
#include "tests/support/fixtures/demo_text.h"
#include "common/demo_file_error.h"
#include "playback/demo.h"
#include "playback/load_demo.h"
#include "lib/module_writer/module_writer.h"
#include "platform/modules/module_loader.h"
#include "tests/support/processes/player_process.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"
#include "tests/support/processes/under_asan.h"

namespace {

namespace fs = std::filesystem;

constexpr long kMaxPeakKiB = 200 * 1024;

// What the plug-in 'cube' gets in each frame from the demo file kLayout.
const char* const kCubeFrame = "2.5,0,0";

// How the player must end on the demo file in the working directory, by the reader's verdict.
struct Verdict {
    std::string error;        // empty: none
    bool cubeLoaded = false;  // the file names the plug-in 'cube', so it hears of every frame
    bool cubeFrames = false;  // and it gets the line 'cube 2.5' in the first half second
};

Verdict readerVerdict() {
    SetModuleOpener([](const char*, void*) -> void* { return nullptr; }, nullptr);
    RecordingSoundLibrary library;
    TDemo demo(library);
    Verdict verdict;
    try {
        LoadDemo(demo);
    } catch (const DemoFileError& e) {
        verdict.error = e.what();
    }
    SetModuleOpener(nullptr, nullptr);
    if (!verdict.error.empty() || demo.plugins().Names.IndexOf("cube") < 0) return verdict;
    verdict.cubeLoaded = true;
    for (const auto& scene : demo.model().Scenes)
        if (scene->FindBlock(50, 1) >= 0)
            for (const auto& layer : scene->Layers)
                if (layer->Effect.CompiledStack.IndexOf("cube 2.5") >= 0) verdict.cubeFrames = true;
    return verdict;
}

// Calls of the plug-in 'cube' to the export, with exactly the text when one is given.
int cubeCalls(const std::string& entry, const std::optional<std::string>& text = {}) {
    return callsOf("cube", entry, text);
}

struct PlayerRun {
    int exitCode;
    std::string standardError;
    long peakKiB;  // the player's peak, or the test process's size at the start if that is more
};

// Runs the player with no display. Unless it ends by itself first, it is asked to close
// (SIGTERM, which SDL turns into a close request) once `playing` says it plays. The bounds are
// for a player that hangs: a run on a loaded machine never comes near them.
PlayerRun runPlayer(const std::function<bool()>& playing) {
    PlayerProcess player(PLAYER_PATH, {"-w"}, {{"DISPLAY", std::nullopt},
                                  {"WAYLAND_DISPLAY", std::nullopt},
                                  {"SDL_VIDEODRIVER", "offscreen"}});
    EXPECT_TRUE(waitUntil([&] { return player.hasExited() || (player.catchesTermination() && playing()); }, 120))
        << "the player neither ended nor played within 120 s:\n" << player.standardError();
    player.signal(SIGTERM);  // nothing when it has ended
    const int code = player.waitExit(120);
    EXPECT_NE(code, -1) << "the player still ran 120 s after it was asked to close";
    return {code, player.standardError(), player.peakMemoryKiB()};
}

// Whether the player plays: it has broadcast the time of two frames to 'cube' (and handed
// 'cube' two of its lines, where the file gives it any). With no plug-in to tell, it is asked
// to close as soon as it takes the request: the player reads close requests only in its main
// loop, so the whole file is still loaded and prepared before it ends.
std::function<bool()> playing(const Verdict& verdict) {
    return [verdict] {
        if (verdict.cubeFrames && cubeCalls("ExecuteDLL", kCubeFrame) < 2) return false;
        if (verdict.cubeLoaded) return cubeCalls("setTimeDLL") >= 2;
        return true;
    };
}

// What the player said about the demo on standard error: its lines that start with its name,
// without the name.
std::vector<std::string> playerSays(const std::string& standardError) {
    const std::string prefix = "vantor2-player: ";
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < standardError.size()) {
        size_t end = standardError.find('\n', at);
        if (end == std::string::npos) end = standardError.size();
        const std::string line = standardError.substr(at, end - at);
        if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line.substr(prefix.size()));
        at = end + 1;
    }
    return lines;
}

// What no run may leave behind, whatever its input.
void expectNoFault(const std::string& row, const PlayerRun& run) {
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << row << ": exit code " << run.exitCode;
    for (const char* report : {"Sanitizer", "runtime error:", "terminate called"})
        EXPECT_EQ(run.standardError.find(report), std::string::npos) << row << ":\n" << run.standardError;
#ifndef VANTOR_UNDER_ASAN
    EXPECT_LT(run.peakKiB, kMaxPeakKiB) << row;
#endif
}

// ---------------------------------------------------------------------------------------------
// Demo files.

class BadDemoFile : public testing::TestWithParam<DemoRow> {
protected:
    TempWorkDir dir;
};

TEST_P(BadDemoFile, EndsAsTheReaderSays) {
    const DemoRow& row = GetParam();
    installTestPlugin("recorder.so", "cube");
    row.make();
    const Verdict verdict = readerVerdict();
    if (!row.expected.empty()) {
        EXPECT_EQ(verdict.error, row.expected) << row.name;
    }

    const PlayerRun run = runPlayer(playing(verdict));
    expectNoFault(row.name, run);
    if (verdict.error.empty()) {
        EXPECT_EQ(run.exitCode, 0) << row.name << ":\n" << run.standardError;
        if (verdict.cubeLoaded) {
            EXPECT_GE(cubeCalls("setTimeDLL"), 2) << row.name;
        }
        if (verdict.cubeFrames) {
            EXPECT_GE(cubeCalls("ExecuteDLL", kCubeFrame), 2) << row.name;
        }
    } else {
        // A demo file that is nowhere: the player also names the folders it looked in, this one
        // and its own (which holds no demo).
        std::string says = verdict.error;
        if (!fs::exists(kDemoFile))
            says += " (looked in " + fs::current_path().string() + " and " +
                    fs::canonical(PLAYER_PATH).parent_path().string() + ")";
        EXPECT_EQ(run.exitCode, 1) << row.name;
        EXPECT_NE(run.standardError.find(says + "\n"), std::string::npos)
            << row.name << ": expected '" << says << "', got:\n" << run.standardError;
    }
    if (!row.says.empty()) {
        EXPECT_EQ(playerSays(run.standardError), row.says) << row.name;
    }
    std::printf("| %s | exit %d | %s | %ld MB |\n", row.name.c_str(), run.exitCode,
                verdict.error.empty() ? (verdict.cubeFrames   ? "plays; 'cube' gets its line every frame"
                                         : verdict.cubeLoaded ? "plays; 'cube' hears of every frame"
                                                              : "plays")
                                      : verdict.error.c_str(),
                run.peakKiB / 1024);
}

std::string rowName(const std::string& name) {
    std::string out;
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

INSTANTIATE_TEST_SUITE_P(Rows, BadDemoFile, testing::ValuesIn(BadDemoFileRows()),
                         [](const testing::TestParamInfo<DemoRow>& p) { return rowName(p.param.name); });

// ---------------------------------------------------------------------------------------------
// Music files and plug-in modules: the demo plays on to its exit line at 0.3 s.

const char* const kNotThere = "./bad: No such file or directory; ./bad.so: No such file or directory";

// Scene 'Run' hands 'frame' to the plug-in 'cube' (and 'hello' to 'bad'); scene 'End' ends the
// demo at 0.3 s.
std::string playingDemo(const std::string& music) {
    return DemoText{.music = music, .loadingMusic = music, .loadingText = "Please wait"}
        .scene("Run", 0, 100000, {"bad hello", "cube frame"}, {"bad", "cube"})
        .scene("End", 30, 100000, {"exit now"}, {})
        .text();
}

std::string readExample(const std::string& name) { return readFile(std::string(EXAMPLE_DATA_DIR) + "/" + name); }
std::string ogg() { return readExample("music.ogg"); }
std::string xm() { return readExample("loading.xm"); }
std::string mp3() { return readFile(std::string(AUDIO_CLIP_DIR) + "/clip_44100_2.mp3"); }
std::string mod() { return WriteModule(ComposeTune({.seconds = 2}), ModuleFormat::Mod); }
std::string xmz() { return PackXmz(xm(), "tune.xm"); }
std::string half(const std::string& s) { return s.substr(0, s.size() / 2); }
// A tenth of the file, from its middle on, overwritten with noise.
std::string corrupt(std::string s) {
    const std::string n = noise(s.size() / 10, 7);
    s.replace(s.size() / 2, n.size(), n);
    return s;
}

struct MediaRow {
    std::string name;
    std::function<void()> make;  // puts the music file or the module 'bad' in place
    std::string music = {};      // the music file the demo names, as loading and as demo music
    // What the player says on standard error about the music, before what it says of 'bad'.
    std::vector<std::string> says = {};
    // Why 'bad' does not load, in the loader's words (kNotThere: nothing stands at its name);
    // empty when it loads.
    std::string badWhy = kNotThere;
};

std::function<void()> music(std::string path, std::function<std::string()> content) {
    return [path = std::move(path), content = std::move(content)] { writeFile(path, content()); };
}

std::vector<MediaRow> mediaRows() {
    return {
        {"intact music.ogg (for comparison)", music("music.ogg", ogg), "music.ogg"},
        {"music of no known format", music("music.wav", ogg), "music.wav",
         {"data/demo.file:3: the loading music 'music.wav' does not open: not a known format: its extension is "
          "'.wav' (all after the first period); the music player plays .ogg and .mp3 as streams and .it, .xm, "
          ".xmz, .mod and .s3m as modules",
          "data/demo.file:2: the music 'music.wav' does not open: not a known format: its extension is '.wav' (all "
          "after the first period); the music player plays .ogg and .mp3 as streams and .it, .xm, .xmz, .mod and "
          ".s3m as modules"}},
        {"truncated .ogg", music("music.ogg", [] { return half(ogg()); }), "music.ogg"},
        {"truncated .mp3", music("music.mp3", [] { return half(mp3()); }), "music.mp3"},
        {"truncated .xm", music("music.xm", [] { return half(xm()); }), "music.xm"},
        {"truncated .xmz", music("music.xmz", [] { return half(xmz()); }), "music.xmz",
         {"data/demo.file:3: the loading music 'music.xmz' does not open: a zip archive without a readable module in it",
          "data/demo.file:2: the music 'music.xmz' does not open: a zip archive without a readable module in it"}},
        {"truncated .mod", music("music.mod", [] { return half(mod()); }), "music.mod"},
        {"corrupt .ogg", music("music.ogg", [] { return corrupt(ogg()); }), "music.ogg"},
        {"corrupt .mp3", music("music.mp3", [] { return corrupt(mp3()); }), "music.mp3"},
        {"corrupt .xm", music("music.xm", [] { return corrupt(xm()); }), "music.xm"},
        {"corrupt .mod", music("music.mod", [] { return corrupt(mod()); }), "music.mod"},
        {"module behind .ogg", music("music.ogg", xm), "music.ogg",
         {"data/demo.file:3: the loading music 'music.ogg' does not open: neither Ogg Vorbis nor MPEG audio",
          "data/demo.file:2: the music 'music.ogg' does not open: neither Ogg Vorbis nor MPEG audio"}},
        {"stream behind .xm", music("music.xm", ogg), "music.xm",
         {"data/demo.file:3: the loading music 'music.xm' does not open: libopenmpt: not a module format it reads",
          "data/demo.file:2: the music 'music.xm' does not open: libopenmpt: not a module format it reads"}},
        {"mp3 behind .it", music("music.it", mp3), "music.it",
         {"data/demo.file:3: the loading music 'music.it' does not open: libopenmpt: not a module format it reads",
          "data/demo.file:2: the music 'music.it' does not open: libopenmpt: not a module format it reads"}},
        {"text behind .mp3", music("music.mp3", [] { return std::string("not music\n"); }), "music.mp3",
         {"data/demo.file:3: the loading music 'music.mp3' does not open: neither Ogg Vorbis nor MPEG audio",
          "data/demo.file:2: the music 'music.mp3' does not open: neither Ogg Vorbis nor MPEG audio"}},
        {"text behind .s3m", music("music.s3m", [] { return std::string("not music\n"); }), "music.s3m",
         {"data/demo.file:3: the loading music 'music.s3m' does not open: libopenmpt: not a module format it reads",
          "data/demo.file:2: the music 'music.s3m' does not open: libopenmpt: not a module format it reads"}},
        {"empty .ogg", music("music.ogg", [] { return std::string(); }), "music.ogg",
         {"data/demo.file:3: the loading music 'music.ogg' does not open: an empty file",
          "data/demo.file:2: the music 'music.ogg' does not open: an empty file"}},
        {"empty .xm", music("music.xm", [] { return std::string(); }), "music.xm",
         {"data/demo.file:3: the loading music 'music.xm' does not open: an empty file",
          "data/demo.file:2: the music 'music.xm' does not open: an empty file"}},
        {"missing .ogg", [] {}, "music.ogg",
         {"data/demo.file:3: the loading music 'music.ogg' does not open: not found",
          "data/demo.file:2: the music 'music.ogg' does not open: not found"}},
        {"directory named .xm", [] { fs::create_directories("music.xm"); }, "music.xm",
         {"data/demo.file:3: the loading music 'music.xm' does not open: a directory, not a file",
          "data/demo.file:2: the music 'music.xm' does not open: a directory, not a file"}},

        {"plug-in: a text file", [] { installTestPlugin("not_a_module.so", "bad"); }, "", {},
         "./bad: not a shared library (no ELF header); ./bad.so: No such file or directory"},
        {"plug-in: a text file at the .so name", [] { installTestPlugin("not_a_module.so", "bad.so"); }, "", {},
         "./bad: No such file or directory; ./bad.so: not a shared library (no ELF header)"},
        {"plug-in: an empty file", [] { writeFile("bad", ""); }, "", {},
         "./bad: not a shared library (no ELF header); ./bad.so: No such file or directory"},
        {"plug-in: a library cut in half",
         [] { writeFile("bad.so", half(readFile(builtTestPlugin("recorder.so")))); }, "", {},
         "./bad: No such file or directory; ./bad.so: cut short: a segment reaches past the end of the file"},
        {"plug-in: a library without any of the six exports", [] { installTestPlugin("no_exports.so", "bad.so"); }, "", {},
         ""},
        {"plug-in: a directory with the module's name", [] { fs::create_directories("bad"); }, "", {},
         "./bad: a directory, not a library; ./bad.so: No such file or directory"},
        {"plug-in: a directory at the .so name", [] { fs::create_directories("bad.so"); }, "", {},
         "./bad: No such file or directory; ./bad.so: a directory, not a library"},
    };
}

void PrintTo(const MediaRow& row, std::ostream* out) { *out << row.name; }

class BadMedia : public testing::TestWithParam<MediaRow> {
protected:
    TempWorkDir dir;
};

TEST_P(BadMedia, TheDemoPlaysOnToItsEnd) {
    const MediaRow& row = GetParam();
    installTestPlugin("recorder.so", "cube");
    row.make();
    writeFile("data/demo.file", playingDemo(row.music));

    const PlayerRun run = runPlayer([] { return false; });  // it ends by itself
    expectNoFault(row.name, run);
    EXPECT_EQ(run.exitCode, 0) << row.name << ":\n" << run.standardError;
    EXPECT_GE(cubeCalls("ExecuteDLL", "frame,0,0"), 2) << row.name;
    int calls = 0;
    for (const PluginCall& call : readPluginCalls()) calls += call.module != "cube";
    EXPECT_EQ(calls, 0) << row.name << ": only 'cube' is a plug-in here";
    // A 'bad' that does not load leaves its line reaching no plug-in: said once, however many
    // frames pass.
    std::vector<std::string> says = row.says;
    if (!row.badWhy.empty()) {
        says.push_back("data/demo.file:19: plug-in 'bad' does not load: " + row.badWhy);
        says.push_back("data/demo.file:15: 'bad' names no loaded plug-in; lines that begin with it are passed over");
    }
    EXPECT_EQ(playerSays(run.standardError), says) << row.name;
    std::printf("| %s | exit %d | plays to its exit line, %d frames | %ld MB |\n", row.name.c_str(), run.exitCode,
                cubeCalls("ExecuteDLL", "frame,0,0"), run.peakKiB / 1024);
}

INSTANTIATE_TEST_SUITE_P(Rows, BadMedia, testing::ValuesIn(mediaRows()),
                         [](const testing::TestParamInfo<MediaRow>& p) { return rowName(p.param.name); });

}  // namespace
