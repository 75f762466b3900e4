// vantor2-inspect as a demo author runs it: its JSON, its exit status, and the lines it says each
// plug-in receives against what a recording plug-in receives from the player.
#include <gtest/gtest.h>

#include <regex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "lib/module_writer/module_writer.h"
#include "tests/support/fixtures/demo_text.h"
#include "tests/diagnostics/json_value.h"
#include "playback/demo.h"
#include "playback/load_demo.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/shader_mistakes.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {
// Runs the inspect binary as a child process and checks what it prints and the status it exits
// with. Each test first makes a temporary work directory, most then write a demo or its source
// there, and call inspect(), which returns the captured output and status in a ToolRun. The text
// is searched directly or parsed as JSON. One test also loads the same demo in this process with a
// recording plug-in and compares the calls it got with the lines the tool reported. The relative
// paths in the tests rely on the child inheriting the current directory.
struct ToolRun {
    std::string out;
    // Stays -1 if the pipe can't be opened or the tool ends by a signal, so a crash matches none
    // of the statuses expected below: 0 for nothing to report, 1 for warnings, 2 for a demo that
    // can't be read or built, 3 for a bad argument or path.
    int status = -1;
};

ToolRun inspect(const std::string& arguments) {
    ToolRun run;
    // The command goes through the shell, so a caller must quote a path that holds a blank.
    // Standard error is dropped: a message a test looks for has to be on standard output.
    std::FILE* pipe = popen((std::string(INSPECT_BINARY) + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    char buffer[65536];
    // Reads to the end of the output before closing, so a long report can't leave the tool stuck
    // on a full pipe. Appending by length keeps zero bytes as well.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code; the code can be taken out only after a
    // normal exit.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(InspectTool, TheExampleDemoHasNoProblemAndEndsWhenItsLastSceneBegins) {
    TempWorkDir dir;
    // EXAMPLE_DEMO_BUILT has to be a string literal, since it is joined to its neighbours at
    // compile time. The picture is written to the test's own directory, not to the example demo's.
    const ToolRun run = inspect("--json --timeline timeline.svg " EXAMPLE_DEMO_BUILT);
    EXPECT_EQ(run.status, 0) << run.out;
    const JsonValue doc = ParseJson(run.out);
    for (const char* key : {"demo", "title", "music", "loading_music", "scenes", "plugins", "end_ms", "problems"})
        EXPECT_TRUE(doc.has(key)) << key;
    EXPECT_EQ(doc["demo"].string, EXAMPLE_DEMO_BUILT "/data/demo.file");
    EXPECT_EQ(doc["title"].string, "Vantor2 example demo");
    EXPECT_TRUE(doc["music"]["found"].boolean);
    EXPECT_EQ(doc["music"]["format"].string, "Ogg Vorbis");
    EXPECT_TRUE(doc["music"]["decodes"].boolean);
    EXPECT_NEAR(doc["music"]["seconds"].number, 46, 0.5);
    EXPECT_EQ(doc["loading_music"]["format"].string, "XM module");
    EXPECT_EQ(doc["scenes"].items.size(), 10u);
    EXPECT_EQ(doc["plugins"].items.size(), 6u);  // the shader plug-in among them
    for (const JsonValue& plugin : doc["plugins"].items) {
        EXPECT_TRUE(plugin["loads"].boolean) << plugin["name"].string;
        EXPECT_EQ(plugin["exports"].items.back().string, "ExecuteDLL") << plugin["name"].string;
    }
    EXPECT_EQ(doc["end_ms"].number, 45995);  // the block of the last scene starts at 46.00 s
    EXPECT_EQ(doc["length_ms"].number, 45995);  // it ends itself before its music does
    EXPECT_EQ(doc["length_by"].string, "demo");
    EXPECT_TRUE(doc["problems"].items.empty());
    EXPECT_TRUE(doc["notes"].items.empty()) << "its two shaders are compiled headless, and compile";

    const std::string svg = readFile("timeline.svg");
    // rfind with position 0 can match only at the start, so this asks whether the file begins with
    // the tag.
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    // Ten scenes counted from 0 make the last one number 9.
    EXPECT_NE(svg.find(">9 End</text>"), std::string::npos);
    // The same end as end_ms, 45995, written in seconds with three decimals.
    EXPECT_NE(svg.find("end 45.995 s"), std::string::npos);
}

TEST(InspectTool, EveryTargetedLineIsWhatThePlayersPreparationSendsAndTextsAreBytes) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "cube.so");
    DemoText demo;
    // Holds a byte above 127, a control character and quotes, which the JSON has to carry without
    // loss. Latin1Bytes turns the parsed text back into single bytes for the comparison.
    demo.title = "Caf\xE9 \x01 \"quoted\"";
    demo.scenes = {
        {.name = "One", .blocks = {{0, 100}},
         .layers = {{.script = {"cube.so v[0],v[1]", "cube.so", "cube.so  two  blanks", "other 1"}, .plugins = {"cube.so"},
                     .variables = {{"v", {"1", "caf\xE9"}}}},
                    {.script = {"cube.so tab\there"}}}},
        {.name = "Two", .blocks = {{100, 200}}, .layers = {{.script = {"cube.so last", "exit now"}}}},
    };
    writeFile("data/demo.file", demo.text());

    const ToolRun run = inspect("--json");
    EXPECT_EQ(run.status, 1);  // "other 1" names no plug-in
    const JsonValue doc = ParseJson(run.out);
    EXPECT_EQ(Latin1Bytes(doc["title"].string), demo.title);

    std::vector<std::string> expected;
    const JsonValue& scenes = doc["scenes"];
    for (size_t i = 0; i < scenes.items.size(); ++i)
        for (size_t k = 0; k < scenes[i]["layers"].items.size(); ++k) {
            const JsonValue& layer = scenes[i]["layers"][k];
            // lines and targets are parallel lists: the loop below uses one index for both, so a
            // difference in length has to stop the test here.
            ASSERT_EQ(layer["lines"].items.size(), layer["targets"].items.size());
            for (size_t n = 0; n < layer["lines"].items.size(); ++n) {
                // A null target marks a line that is sent to no plug-in.
                if (layer["targets"][n].isNull()) continue;
                EXPECT_EQ(layer["targets"][n].string, "cube.so");
                const std::string line = Latin1Bytes(layer["lines"][n].string);
                // Rebuilds the text a plug-in gets: what follows the first blank, then the scene
                // and layer numbers from 0. "cube.so last" in the second scene gives "last,1,0".
                // Only one blank is cut, so "cube.so  two  blanks" keeps a leading one: " two
                // blanks,0,0".
                expected.push_back(line.substr(line.find(' ') + 1) + "," + std::to_string(i) + "," + std::to_string(k));
            }
        }
    EXPECT_EQ(expected.size(), 4u);  // a bare "cube.so", "other 1" and the exit reach nothing

    // Emptied before loading, so that the list compared below holds only the calls this load
    // makes.
    clearPluginCalls();
    RecordingSoundLibrary library;
    TDemo player(library);
    LoadDemo(player);
    // Loading alone is enough to get these calls; nothing is played. Comparing the vectors checks
    // the order too: by scene, then layer, then line.
    EXPECT_EQ(textsOf("cube.so", "ExecuteDLL"), expected);
}

// The JSON report without its first key, the name of what was read.
std::string withoutDemoName(const std::string& json) { return json.substr(json.find(",\"title\"")); }
// The report without the places of its tracks: a source's tracks stand in the source, the built
// file's in data/controllers.txt.
std::string withoutTrackPlaces(std::string json) {
    // Takes out both "where":"data/controllers.txt:2", and "where":"demo.toml:182:1", with the
    // comma after them. A place in another file stays in the text and would still make two reports
    // differ.
    return std::regex_replace(json, std::regex("\"where\":\"(data/controllers\\.txt:[0-9]+|demo\\.toml:[0-9]+:[0-9]+)\","), "");
}

TEST(InspectTool, TakesTheDemoFileOrTheSourceInPlaceOfTheFolder) {
    TempWorkDir dir;
    const ToolRun folder = inspect("--json " EXAMPLE_DEMO_BUILT);
    const ToolRun file = inspect("--json " EXAMPLE_DEMO_BUILT "/data/demo.file");
    const ToolRun source = inspect("--json " EXAMPLE_DEMO_BUILT "/demo.toml");
    EXPECT_EQ(file.status, 0) << file.out;
    EXPECT_EQ(source.status, 0) << source.out;
    EXPECT_EQ(ParseJson(file.out)["demo"].string, EXAMPLE_DEMO_BUILT "/data/demo.file");
    EXPECT_EQ(ParseJson(source.out)["demo"].string, EXAMPLE_DEMO_BUILT "/demo.toml");
    EXPECT_EQ(ParseJson(source.out)["end_ms"].number, 45995);
    // Compared as text, so the order of keys and the form of numbers must agree too. A report
    // without a title key makes substr throw, which fails the test.
    EXPECT_EQ(withoutDemoName(file.out), withoutDemoName(folder.out));
    EXPECT_EQ(withoutTrackPlaces(withoutDemoName(source.out)), withoutTrackPlaces(withoutDemoName(folder.out)))
        << "the source is the demo file's";
    // A place in the source has line and column, one in the built file only a line.
    EXPECT_EQ(ParseJson(source.out)["tracks"][0]["where"].string, "demo.toml:182:1");
    EXPECT_EQ(ParseJson(folder.out)["tracks"][0]["where"].string, "data/controllers.txt:2");
    EXPECT_EQ(ParseJson(folder.out)["tracks"][0]["keys"].number, 72);
}

TEST(InspectTool, ASourcesProblemsStandWhereTheSourceSaysThem) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "plugins/cube.so");
    writeFile("my demo/demo.toml", R"(title = "T"
music = "data/music.ogg"

[[scenes]]
name = "A"
blocks = [{from = "0s", to = "5s"}, {from = "9s", to = "8s"}]

[[scenes.layers]]
lines = [
  "plugins/cube.so 1,2",
  "plugins/cuber.so 3",
]
)");
    // The plug-in is moved beside the source, out of the current directory. That cube.so is still
    // found shows that paths are looked up from the source's folder.
    std::filesystem::rename("plugins", "my demo/plugins");
    const ToolRun run = inspect("--timeline timeline.svg 'my demo/demo.toml'");
    EXPECT_EQ(run.status, 1) << run.out;
    // The block that is never active still has its place in the picture, marked as such.
    const std::string svg = readFile("timeline.svg");
    // The second block runs from 9 s to 8 s.
    EXPECT_NE(svg.find("stroke-dasharray=\"4 3\"><title>A: 9.000 s to 8.000 s: ends before it starts, never active</title>"),
              std::string::npos)
        << svg;
    EXPECT_NE(run.out.find("demo my demo/demo.toml\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("warning: demo.toml:2:9: the demo music 'data/music.ogg' is not found"), std::string::npos)
        << run.out;
    // Column 45 is the "9s" of the second block, so the place tells it from the valid first block
    // on the same line.
    EXPECT_NE(run.out.find("warning: demo.toml:6:45: the scene 'A': the block ends at 8 s before it starts at 9 s: it is never active"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("warning: demo.toml:11:3: the plug-in 'plugins/cuber.so' is not found"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("plugins/cube.so' is not found"), std::string::npos) << run.out;
}

// Times the source wrote in bars and beats or in orders and rows are shown beside their seconds
// as the positions of the times the demo holds; notes that are not there are a warning.
TEST(InspectTool, ASourcesMusicalTimesStandBesideTheirSeconds) {
    TempWorkDir dir;
    // Two patterns of 16 rows of 0.12 s; channel 1 strikes rows 0, 4 and 8, channel 2 nothing.
    ModuleSong song;
    song.channels = 2;
    // The sample is silent; only where the notes stand matters here.
    song.samples = {{.name = "one", .data = std::vector<int8_t>(64, 0)}};
    ModulePattern pattern{.rows = 16, .cells = std::vector<ModuleCell>(32)};
    // Cells lie row by row with two channels to a row, so row * 2 is channel 1 and the cell after
    // it channel 2.
    for (const int row : {0, 4, 8}) pattern.cells[static_cast<size_t>(row * 2)] = {.note = 49, .sample = 1};
    song.patterns = {pattern, {.rows = 16, .cells = std::vector<ModuleCell>(32)}};
    song.order = {0, 1};
    std::filesystem::create_directories("data");
    writeFile("data/song.xm", WriteModule(song, ModuleFormat::Xm));
    writeFile("demo.toml", R"(music = "data/song.xm"
[[scenes]]
blocks = [{from = "order 0 row 5", to = "bar 2"}, {from = "1s", to = "2s"}]
[[track]]
name = "hit"
keys = [["0s", 1.0, "step"], ["0.2s", 0.0]]
notes = {channel = 1, from = "order 0 row 4"}
[[track]]
name = "glide"
keys = [["bar 1 beat 2", 0.0], ["bar 2 beat 1.5", 1.0]]
[[track]]
name = "quiet"
keys = [["0s", 1.0]]
notes = {channel = 2}
)");
    const ToolRun text = inspect("demo.toml");
    EXPECT_EQ(text.status, 1) << text.out;
    // A row lasts 0.12 s, a beat 4 rows or 0.48 s, a bar 16 rows or 1.92 s. For 'hit', the note at
    // row 0 lies before the start; rows 4 and 8 give 0.48 s and 0.96 s, each with a second key 0.2
    // s later, so 4 keys ending at 1.16 s. That is 9.67 rows, shown as row 9: rows are rounded
    // down, while beats keep their fraction, as in beat 1.5.
    for (const char* line : {
             "  blocks: 0.600 s (order 0 row 5) to 1.920 s (bar 2 beat 1), 1.000 s to 2.000 s\n",
             "  'hit': 4 keys, 0.480 s (order 0 row 4) to 1.160 s (order 0 row 9), values 0 to 1 (demo.toml:4:1)\n"
             "    repeated at the notes of channel 1 from 0.480 s (order 0 row 4)\n",
             "  'glide': 2 keys, 0.480 s (bar 1 beat 2) to 2.160 s (bar 2 beat 1.5), values 0 to 1 (demo.toml:8:1)\n",
             "  warning: demo.toml:14:9: expected notes of channel 2, found none: track \"quiet\" is left out\n",
         })
        EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;

    const JsonValue json = ParseJson(inspect("--json demo.toml").out);
    const JsonValue& block = json["scenes"][0]["blocks"][0];
    EXPECT_EQ(block["start_ms"].number, 600);
    EXPECT_EQ(block["start_musical"].string, "order 0 row 5");
    EXPECT_EQ(block["end_musical"].string, "bar 2 beat 1");
    // The musical keys are left out, not empty, for a time written in seconds.
    EXPECT_FALSE(json["scenes"][0]["blocks"][1].has("start_musical")) << "written in seconds";
    const JsonValue& hit = json["tracks"][0];
    EXPECT_EQ(hit["first_musical"].string, "order 0 row 4");
    EXPECT_EQ(hit["repeat"]["notes_of"].string, "channel");
    EXPECT_EQ(hit["repeat"]["number"].number, 1);
    EXPECT_EQ(hit["repeat"]["from_ms"].number, 480);
    EXPECT_EQ(hit["repeat"]["from_musical"].string, "order 0 row 4");
    // The source gives no end for the notes, so the report has no key for one.
    EXPECT_FALSE(hit["repeat"].has("to_ms"));
    EXPECT_EQ(json["tracks"].items.size(), 2u) << "the track without notes is left out";
}

// A repeat's step in beats stands beside its seconds too.
TEST(InspectTool, ARepeatsStepFromAndToStandBesideTheirSeconds) {
    TempWorkDir dir;
    writeFile("demo.toml", R"(bpm = 120
[[track]]
name = "flash"
keys = [["0s", 1.0, "step"], ["0.1s", 0.0]]
repeat = {every = "1 beat", from = "bar 2", to = "6s"}
)");
    const ToolRun text = inspect("demo.toml");
    // At 120 bpm a beat is 0.5 s and a bar 2 s, so bar 2 starts at 2 s. Repeats start from 2.0 s
    // to 5.5 s, 8 with 2 keys each, which makes 16; none starts at 6 s itself. The last key, at
    // 5.6 s, is 0.1 s or 0.2 beats past beat 4 of bar 3.
    EXPECT_NE(text.out.find("  'flash': 16 keys, 2.000 s (bar 2 beat 1) to 5.600 s (bar 3 beat 4.2), values 0 to 1 (demo.toml:2:1)\n"
                            "    repeated every 0.500 s (1 beat) from 2.000 s (bar 2 beat 1) to 6.000 s\n"),
              std::string::npos)
        << text.out;
    const JsonValue repeat = ParseJson(inspect("--json demo.toml").out)["tracks"][0]["repeat"];
    EXPECT_EQ(repeat["every_ms"].number, 500);
    EXPECT_EQ(repeat["every_musical"].string, "1 beat");
    EXPECT_EQ(repeat["to_ms"].number, 6000);
    EXPECT_FALSE(repeat.has("to_musical")) << "written in seconds";
}

// A demo file older than its source beside it reports what the source may no longer say.
TEST(InspectTool, ADemoFileOlderThanItsSourceIsAWarning) {
    TempWorkDir dir;
    writeFile("data/demo.file", DemoText().scene("End", 0, 100, {"exit "}, {}).text());
    // Without a source beside it the demo file gives no warning, so the status 1 below comes from
    // the source's presence and the file times.
    EXPECT_EQ(inspect("").status, 0);
    writeFile("demo.toml", "");
    // The first entry is the access time, the second the modification time. Setting them far back
    // is needed because two files written in quick succession could carry the same time.
    const timespec older[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "data/demo.file", older, 0), 0);
    const ToolRun run = inspect("");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("warning: data/demo.file: older than demo.toml: run vantor2-demo build demo.toml\n"),
              std::string::npos)
        << run.out;
}

TEST(InspectTool, TheJsonListsEveryShaderMistakeAndTheHiddenBlockEachWithItsPlace) {
    TempWorkDir dir;
    const ShaderMistakes demo = WriteShaderMistakes();
    const ToolRun run = inspect("--json");
    EXPECT_EQ(run.status, 1) << run.out;
    const JsonValue doc = ParseJson(run.out);
    const JsonValue& problems = doc["problems"];
    // Has to stop the test on a mismatch, because the loop pairs problems with expectations by
    // index. The problems must therefore come in the same order as well.
    ASSERT_EQ(problems.items.size(), demo.expected.size()) << run.out;
    for (size_t i = 0; i < demo.expected.size(); ++i) {
        EXPECT_EQ(problems[i]["severity"].string, "warning");
        // The place must match exactly, the message only contain the expected part.
        EXPECT_EQ(problems[i]["where"].string, demo.expected[i].where);
        EXPECT_NE(problems[i]["message"].string.find(demo.expected[i].messageHas), std::string::npos)
            << demo.expected[i].messageHas << "\n" << run.out;
    }
}

TEST(InspectTool, ASourceThatDoesNotBuildIsAnErrorAtItsPlace) {
    TempWorkDir dir;
    writeFile("demo.toml", "[[scenes]]\nblocks = [{from = \"14\", to = \"20s\"}]\n");
    ToolRun run = inspect("demo.toml");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("  error: demo.toml:2:19: expected a time with its unit, such as \"14s\""), std::string::npos)
        << run.out;
    run = inspect("--json missing.toml");
    EXPECT_EQ(run.status, 3) << "a file that is not there is an error of the command line";
}

TEST(InspectTool, AFolderThatIsNotThereIsAnErrorOfTheCommandLine) {
    TempWorkDir dir;
    EXPECT_EQ(inspect("no-such-folder").status, 3);
    EXPECT_EQ(inspect("--frobnicate").status, 3);
    // A folder that exists but holds no demo is a fault of the demo, status 2, unlike the missing
    // folder above, status 3.
    std::filesystem::create_directories("empty");
    const ToolRun run = inspect("empty");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("error: data/demo.file: No such file or directory"), std::string::npos) << run.out;
}
}  // namespace
