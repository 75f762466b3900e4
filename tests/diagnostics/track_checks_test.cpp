// The inspector's view of the controller tracks: what it lists of each, the lines of the file
// that do not read, names the demo's lines give that the file lacks, and tracks no line names.
#include <gtest/gtest.h>

#include "tests/support/fixtures/demo_text.h"
#include "diagnostics/demo_report.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// Every plug-in loads with all six exports; there is no music.
InspectOptions loadedProbes() {
    InspectOptions probes;
    probes.probeMusic = [](const std::string&) { return MusicFileProbe{}; };
    probes.probeModule = [](std::string_view name) {
        ModuleProbe probe;
        probe.path = std::string(name);
        probe.found = true;
        probe.outcome = ModuleProbe::Outcome::Loaded;
        probe.exports = PluginExportNames();
        return probe;
    };
    return probes;
}

// One scene that ends at 10 s, its first layer's lines as given.
std::string demoWithLines(const std::vector<std::string>& lines) {
    DemoText demo;
    demo.scenes = {{.name = "S", .blocks = {{0, 1000}}, .layers = {{.script = lines, .plugins = {"shader.so"}}}},
                   {.name = "End", .blocks = {{1000, 1100}}, .layers = {{.script = {"exit "}}}}};
    return demo.text();
}

// The shader files the lines below name, so that the inspector's shader checks find nothing to
// say of them and only the tracks are reported.
void writeShaderFiles() {
    for (const char* file : {"data/a.frag", "a.frag", "b.frag", "mail@glow.frag"})
        writeFile(file, "void mainImage(out vec4 colour, in vec2 at) { colour = vec4(1.0); }\n");
}

// The place of the first line of the demo file that is exactly `line`.
std::string placeOf(const std::string& text, const std::string& line) {
    int number = 1;
    for (size_t from = 0; from < text.size(); ++number) {
        const size_t end = text.find('\n', from);
        if (text.compare(from, end - from, line) == 0 && end - from == line.size())
            return "data/demo.file:" + std::to_string(number);
        from = end + 1;
    }
    return "nowhere";
}

std::vector<std::string> problemsOf(const DemoReport& report) {
    std::vector<std::string> out;
    for (const Problem& p : report.problems)
        out.push_back(std::string(p.severity == Problem::Severity::Error ? "error " : "warning ") + p.where + ": " +
                      p.message);
    return out;
}

TEST(InspectTracks, ListsEachTrackAndTheLinesOfItsFileThatDoNotRead) {
    TempWorkDir dir;
    writeShaderFiles();
    writeFile("data/demo.file", demoWithLines({"shader.so data/a.frag @glow 0.5,@camera.z"}));
    writeFile("data/controllers.txt",
              "track glow\n"
              "  0s 0 smooth\n"
              "  4.5s 1\n"
              "  2s 3\n"          // 4: out of order
              "  1:02.5 -0.25\n"
              "track camera.z\n"
              "  1s -5 curvy\n"   // 7: no such ease
              "  2s -5\n");
    const DemoReport report = InspectDemo("data/demo.file", loadedProbes());
    ASSERT_EQ(report.tracks.size(), 2u);
    const TrackReport& glow = report.tracks[0];
    EXPECT_EQ(glow.name, "glow");
    EXPECT_EQ(glow.where, "data/controllers.txt:1");
    EXPECT_EQ(glow.keys, 3);
    EXPECT_EQ(glow.firstMs, 0);
    EXPECT_EQ(glow.lastMs, 62500);
    EXPECT_EQ(glow.low, -0.25);
    EXPECT_EQ(glow.high, 1);
    EXPECT_EQ(report.tracks[1].keys, 1);
    EXPECT_EQ(problemsOf(report),
              (std::vector<std::string>{
                  "warning data/controllers.txt:4: expected a time after the key before it, found '2s': the line is left out",
                  "warning data/controllers.txt:7: expected step, linear, smooth or ramp after the value, found 'curvy': "
                  "the line is left out"}));
    EXPECT_EQ(report.exitStatus(), 1);
}

struct NamingRow {
    const char* what;
    std::vector<std::string> lines;
    const char* controllers;  // nullptr: no file
    std::vector<std::string> problems;
};

TEST(InspectTracks, NamesThatDoNotMatchAreWarnings) {
    const NamingRow rows[] = {
        {"every name matches", {"shader.so a.frag @glow"}, "track glow\n 0s 1\n", {}},
        {"a name the file lacks, named twice", {"shader.so a.frag @glw", "shader.so b.frag 1 @glw"}, "track glow\n 0s 1\n",
         {"warning @shader.so a.frag @glw: the line names the track 'glw', which data/controllers.txt lacks: it reads as 0; did you mean 'glow'?",
          "warning data/controllers.txt:1: the track 'glow' is named by no line of the demo (as @glow)"}},
        {"no file at all", {"shader.so a.frag @glow"}, nullptr,
         {"warning @shader.so a.frag @glow: the line names the track 'glow', which data/controllers.txt would hold but does "
          "not exist: it reads as 0"}},
        {"a demo that names no track may have plug-ins that read them by name", {"shader.so a.frag 1"},
         "track glow\n 0s 1\n", {}},
        {"an @ inside a word names nothing", {"shader.so mail@glow.frag"}, "track glow\n 0s 1\n", {}},
    };
    for (const NamingRow& row : rows) {
        SCOPED_TRACE(row.what);
        TempWorkDir dir;
        writeShaderFiles();
    writeShaderFiles();
        const std::string text = demoWithLines(row.lines);
        writeFile("data/demo.file", text);
        if (row.controllers) writeFile("data/controllers.txt", row.controllers);
        // "warning @LINE: ..." stands at that line of the demo file.
        std::vector<std::string> expected = row.problems;
        for (std::string& p : expected)
            if (p.rfind("warning @", 0) == 0) {
                const size_t colon = p.find(": ");
                p = "warning " + placeOf(text, p.substr(9, colon - 9)) + p.substr(colon);
            }
        EXPECT_EQ(problemsOf(InspectDemo("data/demo.file", loadedProbes())), expected);
    }
}

// A text built from a demo source names each track by its place there.
TEST(InspectTracks, TracksOfASourceStandAtTheirPlaces) {
    TempWorkDir dir;
    writeShaderFiles();
    writeFile("data/demo.file", demoWithLines({"shader.so a.frag 1,@a"}));
    InspectOptions options = loadedProbes();
    options.controllers = ControllerText{"demo.toml", "track a\n 0s 1\ntrack b\n 0s 2\n", true, {"demo.toml:20:1", "demo.toml:24:1"}};
    const DemoReport report = InspectDemo("data/demo.file", options);
    ASSERT_EQ(report.tracks.size(), 2u);
    EXPECT_EQ(report.tracks[1].where, "demo.toml:24:1");
    EXPECT_EQ(problemsOf(report),
              (std::vector<std::string>{"warning demo.toml:24:1: the track 'b' is named by no line of the demo (as @b)"}));
}

}  // namespace
