// vantor2-demo as an author runs it: build and unbuild, their defaults, their errors and exit
// statuses, and that a failed build leaves the old demo file alone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "lib/module_writer/module_writer.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

struct ToolRun {
    // Stays -1, which no test expects, unless the run ended with a normal exit.
    int status = -1;
    std::string out, err;
};

// Runs vantor2-demo with the arguments (a shell word list) in the working directory.
ToolRun demoTool(const std::string& arguments) {
    // Both streams go to files in the current folder, so a test needs its TempWorkDir before the
    // first call.
    const int status = std::system((std::string(DEMO_TOOL) + " " + arguments + " >tool.out 2>tool.err").c_str());
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile("tool.out"), readFile("tool.err")};
    std::filesystem::remove("tool.out");
    std::filesystem::remove("tool.err");
    return run;
}

// Lists no plugins, so the plug-in counted for it comes from the script line. It ends inside a
// layer's table: text added after it must open a table of its own, and top-level keys must go in
// front.
const char* const kSource = R"(title = "T"
[[scenes]]
name = "Intro"
blocks = [{from = "0s", to = "10s"}]
[[scenes.layers]]
name = "Layer 1"
variables = [{name = "speed", values = ["2.5"]}]
lines = ["cube speed[0]"]
)";

TEST(DemoTool, BuildsIntoDataDemoFileAndUnbuildsFromIt) {
    TempWorkDir dir;
    writeFile("demo.toml", kSource);
    std::filesystem::create_directories("data");
    ToolRun run = demoTool("build demo.toml");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The report goes to standard error, which leaves standard output free for the demo file when
    // -o - is given.
    EXPECT_EQ(run.err, "vantor2-demo: wrote data/demo.file: 1 scene, 1 line, 1 plug-in\n");
    const std::string built = readFile("data/demo.file");
    EXPECT_EQ(built.substr(0, 14), "T\n\n\n\n\n1\nIntro\n");
    struct stat info {};
    ASSERT_EQ(stat("data/demo.file", &info), 0);
    // The mask can only be read by setting it, so the lambda sets 0 and puts the old one back.
    // With a mask of 022 the file must be 0644; a temporary file's private 0600 would fail.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~[] { const mode_t m = umask(0); umask(m); return m; }());

    run = demoTool("unbuild");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("lines = [\"cube speed[0]\"]\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("plugins"), std::string::npos) << "the line names the plug-in: " << run.out;

    EXPECT_EQ(demoTool("unbuild data/demo.file -o again.toml").status, 0);
    // run still holds the plain unbuild above, so this compares the default input and output with
    // the ones named on the command line.
    EXPECT_EQ(readFile("again.toml"), run.out);
    run = demoTool("build again.toml -o -");
    EXPECT_EQ(run.status, 0) << run.err;
    // Source to file to source to file must give the same bytes, or an author would lose something
    // by unbuilding.
    EXPECT_EQ(run.out, built);
    EXPECT_EQ(run.err, "vantor2-demo: wrote the demo file to standard output: 1 scene, 1 line, 1 plug-in\n");
    run = demoTool("build again.toml -q");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
}

TEST(DemoTool, SaysWhatItWroteCountingEachPlugInOnce) {
    TempWorkDir dir;
    // The five lines name a.so three times over with b.so, but only two different plug-ins; "exit
    // " counts as a line and adds no plug-in.
    writeFile("demo.toml", R"(
[[scenes]]
blocks = [{from = "0s", to = "1s"}]
[[scenes.layers]]
lines = ["a.so 1", "b.so 2", "a.so 3"]
[[scenes.layers]]
lines = ["b.so 4", "exit "]
[[scenes]]
)");
    std::filesystem::create_directories("data");
    const ToolRun run = demoTool("build demo.toml");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "vantor2-demo: wrote data/demo.file: 2 scenes, 5 lines, 2 plug-ins\n");
}

TEST(DemoTool, AnErrorNamesItsPlaceAndWritesNothing) {
    TempWorkDir dir;
    writeFile("data/demo.file", "old");
    writeFile("demo.toml", "[[scenes]]\nblocks = [{from = \"14\", to = \"20s\"}]\n");
    ToolRun run = demoTool("build demo.toml");
    EXPECT_EQ(run.status, 1);
    // Line and column count from 1, and column 19 is the opening quote of "14".
    EXPECT_EQ(run.err, "demo.toml:2:19: expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or "
                       "\"1400cs\", found \"14\"\n");
    EXPECT_EQ(readFile("data/demo.file"), "old");
    // Only demo.file may be in the folder, so a build that fails must also remove whatever it had
    // begun to write there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"), std::filesystem::directory_iterator()), 1)
        << "no temporary file left";

    writeFile("data/demo.file", "T\n\n\n\n\nthree\n");
    run = demoTool("unbuild -o out.toml");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "data/demo.file:6: expected an integer, found 'three'\n");
    EXPECT_FALSE(std::filesystem::exists("out.toml"));

    run = demoTool("build missing.toml");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "missing.toml: No such file or directory\n");

    writeFile("demo.toml", kSource);
    // The source is good here and only the output folder is missing. Such an error starts with the
    // tool's name, while an error in what was read starts with its place.
    run = demoTool("build demo.toml -o no-such-folder/demo.file");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("vantor2-demo: no-such-folder/demo.file: ", 0), 0u) << run.err;
}

TEST(DemoTool, AWrongCommandLineIsStatusTwo) {
    TempWorkDir dir;
    // None of the named files exists, so status 2 instead of 1 shows that the arguments are
    // refused before a file is opened.
    for (const char* arguments : {"", "make demo.toml", "build", "build a.toml b.toml", "build a.toml -o",
                                  "unbuild --frobnicate"}) {
        const ToolRun run = demoTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("usage: vantor2-demo build SOURCE"), std::string::npos) << arguments << ": " << run.err;
    }
    // Help that was asked for is a success and goes to standard output; after a mistake the usage
    // goes to standard error.
    const ToolRun help = demoTool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("vantor2-demo unbuild [FILE] [-o SOURCE]"), std::string::npos) << help.out;
}

}  // namespace

namespace {

// Controller tracks: built into controllers.txt beside the demo file, unbuilt back into the
// source with every key as it was, built again into the same bytes.
TEST(DemoTool, TracksGoToControllersTxtAndBackWithEveryKey) {
    TempWorkDir dir;
    // The keys cover all four eases, keys without one, a time before 0, milliseconds past a
    // minute, and numbers that need all their digits or an exponent.
    writeFile("demo.toml", std::string(kSource) + R"(
[[track]]
name = "glow"
keys = [["0s", 0.0, "smooth"], ["4.5s", 1], ["1:02.005", 0.1, "step"], ["1:03", -2.5e-7, "ramp"]]

[[track]]
name = "camera.z"
keys = [["-1s", 123456.789012345], ["0.125s", 1e300, "linear"]]
)");
    std::filesystem::create_directories("data");
    ToolRun run = demoTool("build demo.toml");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string controllers = readFile("data/controllers.txt");
    // A key without an ease is written as linear, and times keep only the digits they need.
    EXPECT_EQ(controllers,
              "# Controller tracks: time, value, and how the value goes on to the next key.\n"
              "track glow\n"
              "  0s        0        smooth\n"
              "  4.5s      1        linear\n"
              "  1:02.005  0.1      step\n"
              "  1:03      -2.5e-07 ramp\n"
              "track camera.z\n"
              "  -1s       123456.789012345 linear\n"
              "  0.125s    1e+300   linear\n");

    run = demoTool("unbuild -o again.toml");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string again = readFile("again.toml");
    // Here linear is left out again, and the value given as 1 comes back as 1.0, so the text may
    // differ from the author's while the built bytes do not.
    EXPECT_NE(again.find("[[track]]\nname = \"glow\"\nkeys = [\n  [\"0s\", 0.0, \"smooth\"],\n  [\"4.5s\", 1.0],\n"
                         "  [\"1:02.005\", 0.1, \"step\"],\n  [\"1:03\", -2.5e-07, \"ramp\"],\n]\n"),
              std::string::npos)
        << again;
    // The first file is moved away so that the comparison below can only pass on one the second
    // build wrote.
    std::filesystem::rename("data/controllers.txt", "first.txt");
    run = demoTool("build again.toml");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile("data/controllers.txt"), controllers);

    // A source without tracks leaves a hand-written file alone; -o elsewhere writes beside it.
    writeFile("data/controllers.txt", "track hand\n 0s 1\n");
    // The output is in the working folder, so its controllers.txt lands there and the hand-written
    // one under data must stay.
    ASSERT_EQ(demoTool("build again.toml -o other.file").status, 0);
    EXPECT_EQ(readFile("controllers.txt"), controllers);
    writeFile("plain.toml", kSource);
    ASSERT_EQ(demoTool("build plain.toml").status, 0);
    EXPECT_EQ(readFile("data/controllers.txt"), "track hand\n 0s 1\n");
}

// Keys at a module's notes are written out one by one; a track whose notes are not there is a
// warning that still builds, and unbuild gives the written keys back as they are.
TEST(DemoTool, KeysAtNotesAreWrittenOutAndAMissingOneIsAWarning) {
    TempWorkDir dir;
    std::filesystem::create_directories("data");
    ModuleSong song;
    song.channels = 2;
    song.samples = {{.name = "one", .data = std::vector<int8_t>(64, 0)}};
    // Cells run row by row with two channels in each, so index 20 is row 10, channel 1. No odd
    // index is set, which leaves channel 2 silent for the snare.
    ModulePattern pattern{.rows = 16, .cells = std::vector<ModuleCell>(16 * 2)};
    pattern.cells[0] = {.note = 49, .sample = 1};   // row 0, channel 1
    pattern.cells[20] = {.note = 49, .sample = 1};  // row 10, channel 1: 1.2 s at 0.12 s a row
    song.patterns = {pattern};
    song.order = {0};
    writeFile("data/song.xm", WriteModule(song, ModuleFormat::Xm));
    // The music line goes in front because in TOML a key after the tables would belong to the last
    // of them.
    writeFile("demo.toml", "music = \"data/song.xm\"\n" + std::string(kSource) + R"(
[[track]]
name = "kick"
keys = [["0s", 1.0, "step"], ["0.2s", 0.0]]
notes = {channel = 1}
[[track]]
name = "snare"
keys = [["0s", 1.0]]
notes = {channel = 2}
)");
    ToolRun run = demoTool("build demo.toml -q");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "demo.toml:18:9: warning: expected notes of channel 2, found none: track \"snare\" is left out\n");
    // The kick's two keys are put at each note: 0 and 0.2 s for the note at 0, then 1.2 and 1.4 s
    // for the one at 1.2 s.
    EXPECT_EQ(readFile("data/controllers.txt"),
              "# Controller tracks: time, value, and how the value goes on to the next key.\n"
              "track kick\n"
              "  0s        1        step\n"
              "  0.2s      0        linear\n"
              "  1.2s      1        step\n"
              "  1.4s      0        linear\n");
    run = demoTool("unbuild");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("keys = [\n  [\"0s\", 1.0, \"step\"],\n  [\"0.2s\", 0.0],\n  [\"1.2s\", 1.0, \"step\"],\n  [\"1.4s\", 0.0],\n]\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("notes"), std::string::npos) << run.out;
}

TEST(DemoTool, TrackErrorsNameTheirPlace) {
    // The column points at the innermost part at fault: 8 for the whole list, 9 for a key with too
    // few items, 10 for its time. Two keys at the same time are refused, at the second one.
    const std::pair<const char*, const char*> rows[] = {
        {"keys = [[\"0s\", 0.0], [\"0s\", 1.0]]", "demo.toml:3:23: expected a time after the key before it, found \"0s\""},
        {"keys = [[\"0.0005s\", 0.0]]", "demo.toml:3:10: expected a whole number of milliseconds, found \"0.0005s\""},
        {"keys = [[\"1s\", \"one\"]]", "demo.toml:3:16: expected a number, found a text"},
        {"keys = [[\"1s\", 1.0, \"curvy\"]]", "demo.toml:3:21: expected step, linear, smooth or ramp, found \"curvy\""},
        {"keys = [[\"1s\"]]", "demo.toml:3:9: expected a key, [\"4.5s\", 1.0] or [\"4.5s\", 1.0, \"smooth\"], found 1 items"},
        {"keys = []", "demo.toml:3:8: expected at least one key, found none"},
    };
    for (const auto& [keys, message] : rows) {
        // Each row gets a new folder, so files from one case cannot affect the next.
        TempWorkDir dir;
        writeFile("demo.toml", std::string("[[track]]\nname = \"glow\"\n") + keys + "\n");
        const ToolRun run = demoTool("build demo.toml");
        EXPECT_EQ(run.status, 1) << keys;
        EXPECT_EQ(run.err, std::string(message) + "\n") << keys;
        EXPECT_FALSE(std::filesystem::exists("data/controllers.txt"));
    }
    TempWorkDir dir;
    // The second track has neither name nor keys, yet the expected text holds one message: the
    // first error ends the build.
    writeFile("demo.toml", "[[track]]\nname = \"a b\"\nkeys = [[\"0s\", 1]]\n[[track]]\n");
    EXPECT_EQ(demoTool("build demo.toml").err,
              "demo.toml:2:8: expected a track name of letters, digits, '_', '.' and '-', found \"a b\"\n");
    // A controller file that does not read is not unbuilt: what it lost could not come back.
    writeFile("data/demo.file", "T\n\n\n\n\n0\n");
    writeFile("data/controllers.txt", "track a\n  0s 1\n  1s x\n");
    const ToolRun run = demoTool("unbuild");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "data/controllers.txt:3: expected a decimal number after the time, found 'x'\n");
}

// A sync editor's project in, as [[track]] tables or the controller file, and a demo's tracks
// out as a project; a source is never written over, and the tempo must be known.
TEST(DemoTool, SyncEditorsProjectsGoInAndOut) {
    TempWorkDir dir;
    // Row 8 at 8 rows a beat is one beat, 0.5 s at 120 bpm. The colon is not allowed in a track
    // name and becomes a period.
    writeFile("demo.rocket", "<sync><tracks><track name=\"cam:z\"><key row=\"8\" value=\"2\" interpolation=\"2\"/></track></tracks></sync>");
    ToolRun run = demoTool("import-sync demo.rocket --bpm 120");
    // Where the tool was built without XML reading there is nothing to test, and the skip leaves
    // the test here.
    if (run.status == 1 && run.err.find("reads no XML") != std::string::npos) GTEST_SKIP() << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\n[[track]]\nname = \"cam.z\"\nkeys = [\n  [\"0.5s\", 2.0, \"smooth\"],\n]\n") << run.out;
    EXPECT_EQ(run.err, "vantor2-demo: read 1 track at 120 bpm, 8 rows a beat\n");

    std::filesystem::create_directories("data");
    run = demoTool("import-sync demo.rocket --bpm 120 -o data/controllers.txt");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(readFile("data/controllers.txt").find("track cam.z\n  0.5s      2        smooth\n"), std::string::npos)
        << readFile("data/controllers.txt");

    writeFile("demo.toml", kSource);
    // The same option just wrote a controller file; aimed at an existing source it must fail with
    // status 1.
    run = demoTool("import-sync demo.rocket --bpm 120 -o demo.toml");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(readFile("demo.toml"), kSource) << "the source is left as it was";

    EXPECT_EQ(demoTool("export-sync data/controllers.txt -o out.rocket").status, 2) << "no tempo";
    // The key at 0.5 s is half a beat at 60 bpm, so with 4 rows a beat it lands on row 2. The name
    // stays cam.z; the colon does not come back.
    run = demoTool("export-sync data/controllers.txt --bpm 60 --rows-per-beat 4 -o out.rocket");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(readFile("out.rocket").find("<track name=\"cam.z\">\n\t\t\t<key row=\"2\" value=\"2\" interpolation=\"2\"/>"),
              std::string::npos)
        << readFile("out.rocket");
}

}  // namespace
