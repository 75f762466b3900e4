// The inspector's checks on a table of demos, each broken in one way, and on the example demo.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "tests/support/fixtures/demo_text.h"
#include "diagnostics/demo_report.h"
#include "model/demo_reader.h"
#include "lib/module_writer/module_writer.h"
#include "lib/shader_compile/shader_compile.h"
#include "tests/support/fixtures/shader_mistakes.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {
using Severity = Problem::Severity;

// The probes the inspector program hands in: plug-ins loaded in a child process, music decoded,
// shaders compiled on a headless context (one for the whole test program).
InspectOptions realProbes() {
    // One compiler for all calls, and static for a second reason: the line check below holds a
    // reference to it, which outlives this function in the returned options.
    static HeadlessShaderCompiler compiler;
    InspectOptions probes;
    probes.probeMusic = [](const std::string& file) { return ProbeMusicFile(file.c_str()); };
    probes.probeModule = [](std::string_view name) { return ProbeModule(name, PluginExportNames(), 10000, kDescribeExportName); };
    // std::ref hands over the compiler itself and not a copy, so all checks made here share the
    // one context.
    probes.lineChecks = {ShaderLineCheck(std::ref(compiler))};
    return probes;
}

// A demo with nothing wrong: a scene that sends "2.5" to cube.so through a variable, and a
// scene that ends the demo at 10 s.
DemoText cleanDemo() {
    DemoText demo;
    demo.scenes = {
        {.name = "Intro", .blocks = {{0, 1000}},
         .layers = {{.script = {"cube.so speed[0]"}, .plugins = {"cube.so"}, .variables = {{"speed", {"2.5"}}}}}},
        {.name = "End", .blocks = {{1000, 1100}}, .layers = {{.script = {"exit "}}}},
    };
    return demo;
}

// The 1-based line of the first line of the text that is exactly `line`.
int lineOf(const std::string& text, const std::string& line) {
    // Walks from newline to newline, counting as it goes, so the text's last line needs its
    // newline as well.
    int number = 1;
    for (size_t from = 0; from < text.size(); ++number) {
        const size_t end = text.find('\n', from);
        if (text.compare(from, end - from, line) == 0 && end - from == line.size()) return number;
        from = end + 1;
    }
    // Lines count from 1, so 0 can stand for "no such line"; a caller that uses the number should
    // check it first, as the line check's test does.
    return 0;
}

// Problems that belong to a line have this form of place; those about the demo as a whole, such as
// one that does not end, have the bare path.
std::string at(int line) { return "data/demo.file:" + std::to_string(line); }

// Severity and place must match in full, the message only in part, so a row can quote just the
// words that tell its problem from others.
struct Expected {
    Severity severity;
    std::string where;
    std::string messageHas;
};

// The clean demo's bytes as the writer lays them out, for rows that need no edit of their own.
std::optional<std::string> asWritten(std::string text) { return text; }

// A test calls `make` first, on a fresh clean demo in a fresh directory where cube.so is already
// installed, so `make` may also remove or replace files. Then `file` gets the changed demo's text
// and can edit what no DemoText can express, such as a wrong count.
struct BrokenDemo {
    // Also the test's name once other characters have become underscores, so two rows must still
    // differ after that.
    const char* name;
    std::function<std::vector<Expected>(DemoText& demo)> make;  // changes the clean demo, writes what it needs
    // The report's exit status: 0 without problems, 1 with warnings, 2 with an error. The second
    // suite also picks its rows by it.
    int status;
    // What data/demo.file holds, from the demo's written text; nullopt: no file at all.
    std::function<std::optional<std::string>(std::string text)> file = asWritten;
};

// The clip's bytes go under whatever name the row wants, which is how an Ogg stream comes to be
// called music.dat.
void copyClip(const char* clip, const std::string& as) { writeFile(as, readFile(std::string(AUDIO_CLIP_DIR "/") + clip)); }

// Both suites below run these rows. A row lists everything the report may hold, so a change that
// sets off a second warning must list that one too, as the row for "exit" without its blank does.
const BrokenDemo kBroken[] = {
    {"nothing wrong", [](DemoText&) { return std::vector<Expected>{}; }, 0},
    {"an input error", [](DemoText&) { return std::vector<Expected>{{Severity::Error, at(8), "expected an integer, found 'ten'"}}; },
     2,
     [](std::string text) -> std::optional<std::string> {
         EXPECT_EQ(lineOf(text, "1000"), 10);
         text.replace(text.find("\n1\n0\n1000\n") + 1, 1, "ten");  // the block count, line 8
         return text;
     }},
    {"no demo file", [](DemoText&) { return std::vector<Expected>{{Severity::Error, "data/demo.file", "No such file or directory"}}; }, 2,
     [](std::string) -> std::optional<std::string> { return std::nullopt; }},
    {"a command word that names no listed plug-in",
     [](DemoText& demo) {
         // The layer still lists cube.so alone, so the new command word matches nothing in its
         // list.
         demo.scenes[0].layers[0].script = {"sphere.so speed[0]"};
         return std::vector<Expected>{{Severity::Warning, at(27), "its command word 'sphere.so' names no plug-in"}};
     },
     1},
    {"a plug-in that is missing",
     [](DemoText&) {
         std::filesystem::remove("cube.so");
         return std::vector<Expected>{{Severity::Warning, at(30), "'cube.so' is not found (looked for ./cube.so)"}};
     },
     1},
    {"a plug-in that does not load",
     [](DemoText&) {
         // Replaces the working plug-in with a file that is there but cannot be loaded, to tell
         // this case from the missing one above.
         installTestPlugin("not_a_module.so", "cube.so");
         return std::vector<Expected>{{Severity::Warning, at(30), "does not load: ./cube.so: not a shared library"}};
     },
     1},
    {"a plug-in without ExecuteDLL that receives lines",
     [](DemoText&) {
         installTestPlugin("no_exports.so", "cube.so");
         return std::vector<Expected>{{Severity::Warning, at(30), "has no ExecuteDLL, yet 1 line names it"}};
     },
     1},
    {"music that is missing",
     [](DemoText& demo) {
         demo.music = "music.ogg";
         return std::vector<Expected>{{Severity::Warning, at(2), "'music.ogg' is not found"}};
     },
     1},
    {"music that does not decode",
     [](DemoText& demo) {
         // The extension is that of a module and the file exists, so what is left to complain
         // about is its content, 3000 times the letter x.
         demo.loadingMusic = "tune.xm";
         writeFile("tune.xm", std::string(3000, 'x'));
         return std::vector<Expected>{{Severity::Warning, at(3), "does not play: not a format"}};
     },
     1},
    {"an Ogg stream named .dat",
     [](DemoText& demo) {
         // The clip is a real stream; its name alone keeps it from being opened.
         demo.music = "music.dat";
         copyClip("clip_44100_2.ogg", "music.dat");
         return std::vector<Expected>{{Severity::Warning, at(2), "is not opened: the music player goes by the extension"}};
     },
     1},
    {"a blank after .ogg",
     [](DemoText& demo) {
         // The blank is part of the file's name on disk as well. The file is therefore found, and
         // the warning is about the extension, which is ".ogg " and not ".ogg".
         demo.music = "music.ogg ";
         copyClip("clip_44100_2.ogg", "music.ogg ");
         return std::vector<Expected>{{Severity::Warning, at(2), "is not opened"}};
     },
     1},
    {"a module under a stream's extension",
     [](DemoText& demo) {
         // The reverse of the .dat case: here the extension is a known one and the content
         // contradicts it.
         demo.music = "music.mp3";
         writeFile("music.mp3", WriteModule(ComposeTune({.seconds = 2}), ModuleFormat::Xm));
         return std::vector<Expected>{{Severity::Warning, at(2), "is opened as a stream by its name, but holds XM module"}};
     },
     1},
    {"a scene with no time block",
     [](DemoText& demo) {
         demo.scenes[0].blocks = {};
         return std::vector<Expected>{{Severity::Warning, at(8), "'Intro' has no time block"}};
     },
     1},
    {"a demo that never ends",
     [](DemoText& demo) {
         // Drops the scene that sends "exit ". No line is at fault then, so the place is the file
         // without a line number.
         demo.scenes.pop_back();
         return std::vector<Expected>{{Severity::Warning, "data/demo.file", "never ends by itself"}};
     },
     1},
    {"a demo that runs on long after its stream",
     [](DemoText& demo) {
         demo.music = "music.ogg";  // 3 s
         copyClip("clip_44100_2.ogg", "music.ogg");
         // The scene starts at 64 s and the demo ends 5 ms earlier; 63.995 s less the 3 s of music
         // is 60.995 s, shown as 61.0.
         demo.scenes[1].blocks = {{6400, 6500}};  // ends at 63.995 s
         return std::vector<Expected>{{Severity::Warning, at(2), "runs 61.0 s past the end of its music"}};
     },
     1},
    {"a scene count one too high",
     [](DemoText&) {
         // The padded scene has no block either.
         return std::vector<Expected>{{Severity::Warning, at(6), "ends before its counts are read: 1 scene(s), 1 record(s)"},
                                      {Severity::Warning, at(48), "'' has no time block"}};
     },
     1,
     [](std::string text) -> std::optional<std::string> {
         // Replaces three characters, the count 2 and the newlines around it. "Intro" is part of
         // the search so that no other lone 2 is hit, but it stays in place. The reader then looks
         // for a third scene that the file does not hold.
         text.replace(text.find("\n2\nIntro\n"), 3, "\n3\n");
         return text;
     }},
    {"exit without its blank",
     [](DemoText& demo) {
         // One slip, two problems: the line itself, and the demo as a whole, which has now lost
         // its end.
         demo.scenes[1].layers[0].script = {"exit"};
         return std::vector<Expected>{{Severity::Warning, at(42), "does not end the demo: only a line whose command word is exactly 'exit'"},
                                      {Severity::Warning, "data/demo.file", "never ends by itself"}};
     },
     1},
    {"a reference to no variable",
     [](DemoText& demo) {
         demo.scenes[0].layers[0].script = {"cube.so sped[0]"};
         return std::vector<Expected>{{Severity::Warning, at(27), "'sped[0]' names no variable of its layer"}};
     },
     1},
    {"a reference past the variable's slots",
     [](DemoText& demo) {
         // `speed` holds one value, so slot 0 is its last. speed[0] in the same line is fine and
         // must not be reported along with speed[2].
         demo.scenes[0].layers[0].script = {"cube.so speed[0],speed[2]"};
         return std::vector<Expected>{{Severity::Warning, at(27), "'speed[2]' is past the last slot its variable fills (0)"}};
     },
     1},
    {"a block bound that saturates",
     [](DemoText& demo) {
         // 300000000 hundredths are 3000000 s, or 3000000000 ms, more than the 2147483647 that 32
         // bits hold.
         demo.scenes[0].blocks = {{0, 300000000}};
         return std::vector<Expected>{{Severity::Warning, at(10), "end at 3000000 s [300000000] leaves the 32-bit range in milliseconds: plug-ins are sent 2147483647"}};
     },
     1},
    {"a block that ends before it starts",
     [](DemoText& demo) {
         demo.scenes[0].blocks = {{0, 1000}, {500, 400}};
         return std::vector<Expected>{{Severity::Warning, at(11), "ends at 4 s [400] before it starts at 5 s [500]: it is never active"}};
     },
     1},
    {"a block that two earlier blocks hide between them",
     [](DemoText& demo) {
         demo.scenes[0].blocks = {{0, 500}, {501, 1000}, {400, 600}};
         return std::vector<Expected>{{Severity::Warning, at(13),
                                       "'Intro': the block from 4 s [400] to 6 s [600] is never in force: it lies inside the block from "
                                       "0 s [0] to 5 s [500] (data/demo.file:9) and the block from 5.01 s [501] to 10 s [1000] "
                                       "(data/demo.file:11), which come earlier"}};
     },
     1},
    {"a block with one hundredth of its own between earlier ones",
     [](DemoText& demo) {
         // Moving the second block's start from 501 to 502 leaves hundredth 501 to the third block
         // alone, which is enough for it to be in force once and for the report to stay empty.
         demo.scenes[0].blocks = {{0, 500}, {502, 1000}, {400, 600}};
         return std::vector<Expected>{};
     },
     0},
    {"a shader line the shader plug-in cannot read",
     [](DemoText& demo) {
         installTestPlugin("recorder.so", "shader.so");
         // data/a.frag is not written to disk, yet one problem is expected: the form of the line
         // is reported, with no further complaint about a missing file.
         demo.scenes[0].layers[0].script = {"shader.so data/a.frag,,1"};
         demo.scenes[0].layers[0].plugins = {"shader.so"};
         return std::vector<Expected>{{Severity::Warning, at(27), "the shader plug-in draws nothing for 'data/a.frag,,1': it reads a file name"}};
     },
     1},
};

class InspectBroken : public testing::TestWithParam<BrokenDemo> {};

// The equal count together with the search for each expected problem rules out extra and repeated
// ones; the order in the report is left open.
TEST_P(InspectBroken, ReportsEachProblemOnceWithItsPlaceAndStatus) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "cube.so");
    DemoText demo = cleanDemo();
    // Must run after cube.so is installed, since some rows remove or replace it, and before
    // demo.text() below, which would otherwise write the demo without the row's change.
    const std::vector<Expected> expected = GetParam().make(demo);
    const std::optional<std::string> text = GetParam().file(demo.text());
    if (text) writeFile("data/demo.file", *text);

    const DemoReport report = InspectDemo("data/demo.file", realProbes());
    std::string seen;
    for (const Problem& p : report.problems) seen += "\n  " + p.where + ": " + p.message;
    // An EXPECT, so that after a wrong count the loop still names the problem that is missing.
    EXPECT_EQ(report.problems.size(), expected.size()) << seen;
    for (const Expected& e : expected) {
        bool found = false;
        for (const Problem& p : report.problems)
            found |= p.severity == e.severity && p.where == e.where && p.message.find(e.messageHas) != std::string::npos;
        EXPECT_TRUE(found) << e.where << ": " << e.messageHas << "\nreported:" << seen;
    }
    EXPECT_EQ(report.exitStatus(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Demos, InspectBroken, testing::ValuesIn(kBroken), [](const testing::TestParamInfo<BrokenDemo>& param) {
    std::string name = param.param.name;
    // GoogleTest takes only letters, digits and underscores in a parameter's name. The cast below
    // keeps isalnum from getting a negative value, for which its result is undefined.
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// The demo read and compiled as the player does, for InspectCompiledDemo.
struct ReadDemo {
    DemoModel model;
    DemoSourceLines lines;
};
// Does both steps that InspectCompiledDemo expects to have been done, in the order they need: the
// model is read, then compiled. The source lines are collected during the read, since the second
// report has to name the same places as the first.
ReadDemo readAndCompile(const std::string& path) {
    ReadDemo read;
    ReadDemoAsPlayer(path, read.model, {}, &read.lines);
    CompileDemo(read.model, path);
    return read;
}

// Everything a report holds that the preview or the inspector shows, or the checks worked from.
void expectSameReport(const DemoReport& a, const DemoReport& b) {
    // Compares field by field, so a mismatch is shown by name and index. A new field of the report
    // that matters to its readers has to be added here by hand.
    EXPECT_EQ(a.opened, b.opened);
    EXPECT_EQ(a.read, b.read);
    EXPECT_EQ(a.compiled, b.compiled);
    // Equal sizes are asserted before a loop indexes both lists. A failed ASSERT leaves this
    // helper alone, not the calling test, and requires that the helper return void.
    ASSERT_EQ(a.problems.size(), b.problems.size());
    for (size_t i = 0; i < a.problems.size(); ++i) {
        EXPECT_EQ(a.problems[i].severity, b.problems[i].severity) << i;
        EXPECT_EQ(a.problems[i].where, b.problems[i].where) << i;
        EXPECT_EQ(a.problems[i].message, b.problems[i].message) << i;
        EXPECT_EQ(a.problems[i].line, b.problems[i].line) << i;
    }
    ASSERT_EQ(a.plugins.size(), b.plugins.size());
    for (size_t i = 0; i < a.plugins.size(); ++i) {
        EXPECT_EQ(a.plugins[i].name, b.plugins[i].name) << i;
        EXPECT_EQ(a.plugins[i].line, b.plugins[i].line) << a.plugins[i].name;
        EXPECT_EQ(a.plugins[i].probe.outcome, b.plugins[i].probe.outcome) << a.plugins[i].name;
        EXPECT_EQ(a.plugins[i].probe.exports, b.plugins[i].probe.exports) << a.plugins[i].name;
    }
    EXPECT_EQ(a.targets, b.targets);
    EXPECT_EQ(a.layerFirstTarget, b.layerFirstTarget);
    EXPECT_EQ(a.sceneFirstLayer, b.sceneFirstLayer);
    ASSERT_EQ(a.pluginLines.size(), b.pluginLines.size());
    for (size_t i = 0; i < a.pluginLines.size(); ++i) {
        EXPECT_EQ(a.pluginLines[i].plugin, b.pluginLines[i].plugin) << i;
        EXPECT_EQ(a.pluginLines[i].line, b.pluginLines[i].line) << i;
    }
    EXPECT_EQ(a.checkedFiles, b.checkedFiles);
    EXPECT_EQ(a.endMs, b.endMs);
    // A demo may have no length at all; once both sides are known to agree on that, looking at `a`
    // is enough before reading either value.
    ASSERT_EQ(a.length.has_value(), b.length.has_value());
    if (a.length) {
        EXPECT_EQ(a.length->milliseconds, b.length->milliseconds);
        EXPECT_EQ(a.length->musicEnds, b.length->musicEnds);
    }
    EXPECT_EQ(a.music.probe.kind, b.music.probe.kind);
    EXPECT_EQ(a.notes, b.notes);
    EXPECT_EQ(a.exitStatus(), b.exitStatus());
}

// A program that has read and compiled the demo to play it (the preview) has it checked without
// a second read, and sees what the inspector reports for the file: every demo of the table that
// the player reads, which is every one without an error.
class InspectCompiled : public testing::TestWithParam<BrokenDemo> {};

// Leaves out the rows with status 2, the input error and the missing file: neither gives a model
// that could be compiled.
std::vector<BrokenDemo> demosThePlayerReads() {
    std::vector<BrokenDemo> read;
    for (const BrokenDemo& demo : kBroken)
        if (demo.status < 2) read.push_back(demo);
    return read;
}

TEST_P(InspectCompiled, ADemoReadAndCompiledAlreadyGivesTheSameReport) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "cube.so");
    DemoText demo = cleanDemo();
    // The expected problems that `make` returns are dropped here. It is called for its changes to
    // the demo and the files; the inspector's own report is what the second one is held against.
    GetParam().make(demo);
    const std::optional<std::string> text = GetParam().file(demo.text());
    if (text) writeFile("data/demo.file", *text);
    const DemoReport inspected = InspectDemo("data/demo.file", realProbes());
    // Stops here if the inspector could not compile the demo, as the second path below starts from
    // a compiled model.
    ASSERT_TRUE(inspected.compiled);

    ReadDemo read = readAndCompile("data/demo.file");
    // The model and the lines are moved into the check, so `read` is spent afterwards.
    const DemoReport checked = InspectCompiledDemo("data/demo.file", std::move(read.model), std::move(read.lines), realProbes());
    expectSameReport(checked, inspected);
}

INSTANTIATE_TEST_SUITE_P(Demos, InspectCompiled, testing::ValuesIn(demosThePlayerReads()),
                         [](const testing::TestParamInfo<BrokenDemo>& param) {
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The plug-ins of a compiled demo are listed as the reader names them: each the first time an
// effect lists it, at the line of that list, wherever the effect stands; a source names the
// places of its own lines.
TEST(Inspect, ACompiledDemosPlugInsAreListedInTheReadersOrderAtTheirFirstLines) {
    TempWorkDir dir;
    for (const char* name : {"cube.so", "stars.so", "text.so"}) installTestPlugin("recorder.so", name);
    DemoText demo;
    // The lists overlap on purpose: cube.so and stars.so are listed twice. In scene "Two" the
    // script sends to text.so first while the list begins with missing.so, which shows whether the
    // order comes from the lists or from the lines.
    demo.scenes = {
        {.name = "One", .blocks = {{0, 500}},
         .layers = {{.script = {"stars.so 1", "cube.so 2"}, .plugins = {"stars.so", "cube.so"}},
                    {.script = {"cube.so 3"}, .plugins = {"cube.so"}}}},
        {.name = "Two", .blocks = {{500, 900}},
         .layers = {{.script = {"text.so hello", "missing.so 4"}, .plugins = {"missing.so", "text.so", "stars.so"}}}},
        {.name = "End", .blocks = {{900, 1000}}, .layers = {{.script = {"exit "}}}},
    };
    demo.write();
    const DemoReport inspected = InspectDemo("data/demo.file", realProbes());
    ReadDemo read = readAndCompile("data/demo.file");
    const DemoReport checked = InspectCompiledDemo("data/demo.file", std::move(read.model), std::move(read.lines), realProbes());
    std::vector<std::string> names;
    for (const PluginReport& plugin : checked.plugins) names.push_back(plugin.name);
    // stars.so and cube.so appear once each, at their first listing, and missing.so keeps its
    // place before text.so although no such file was installed.
    EXPECT_EQ(names, (std::vector<std::string>{"stars.so", "cube.so", "missing.so", "text.so"}));
    expectSameReport(checked, inspected);
}

TEST(Inspect, TheCleanDemoReachesItsPlugInAndEndsAtTenSeconds) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "cube.so");
    writeFile("data/demo.file", cleanDemo().text());
    const DemoReport report = InspectDemo("data/demo.file", realProbes());
    ASSERT_EQ(report.plugins.size(), 1u);
    EXPECT_TRUE(report.plugins[0].loads());
    EXPECT_EQ(report.plugins[0].probe.exports.size(), 6u);
    // The target of a script line is the index of its plug-in, here 0 for the one plug-in in the
    // report. The "exit " line below has kEndsDemo in that place, since it goes to no plug-in.
    EXPECT_EQ(report.layerTargets(0, 0)[0], 0);
    EXPECT_EQ(report.layerTargets(1, 0)[0], kEndsDemo);
    // The last scene starts at 1000 hundredths, which is 10000 ms; the end is 5 ms before that.
    EXPECT_EQ(report.endMs, 9995);
}

// The length is the capture's bound (model/demo_length.h) from what the probes found: the
// demo's own end first, else a stream that plays and ends; a module repeats, and music that
// does not open bounds nothing.
TEST(Inspect, TheLengthIsTheDemosOwnEndElseTheEndOfAStreamThatPlays) {
    struct Row {
        const char* name;
        bool endsItself;
        const char* music;
        // What the made-up probe says the file holds, chosen apart from the name so that the two
        // can disagree, as they do for music.it.
        MusicFileProbe::Kind holds;
        std::optional<DemoPlayLength> expected;
    };
    const Row rows[] = {
        {"its own end, before the music's", true, "music.ogg", MusicFileProbe::Kind::Stream, DemoPlayLength{9995, false}},
        {"a stream that ends", false, "music.ogg", MusicFileProbe::Kind::Stream, DemoPlayLength{12500, true}},
        {"a module repeats", false, "music.xm", MusicFileProbe::Kind::Module, std::nullopt},
        {"a stream by content, opened as a module by name", false, "music.it", MusicFileProbe::Kind::Stream, std::nullopt},
        {"music that does not open", false, "music.ogg", MusicFileProbe::Kind::None, std::nullopt},
        {"no music", false, "", MusicFileProbe::Kind::None, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempWorkDir dir;
        DemoText demo = cleanDemo();
        // Without the last scene nothing ends the demo, and the music is left to decide.
        if (!row.endsItself) demo.scenes.pop_back();
        demo.music = row.music;
        demo.write();
        InspectOptions probes;
        // An empty probe for each plug-in: the length must come out right whether or not a plug-in
        // loads.
        probes.probeModule = [](std::string_view) { return ModuleProbe{}; };
        probes.probeMusic = [&](const std::string&) {
            MusicFileProbe probe;
            probe.found = probe.decodes = row.holds != MusicFileProbe::Kind::None;
            probe.kind = row.holds;
            // Given for every kind, modules included. A module's missing length therefore comes
            // from its kind, and not from a lack of seconds; for a stream, 12.5 s become the 12500
            // ms of the table.
            probe.seconds = 12.5;
            return probe;
        };
        const DemoReport report = InspectDemo("data/demo.file", probes);
        ASSERT_TRUE(report.compiled);
        ASSERT_EQ(report.length.has_value(), row.expected.has_value());
        if (!row.expected) continue;
        EXPECT_EQ(report.length->milliseconds, row.expected->milliseconds);
        EXPECT_EQ(report.length->musicEnds, row.expected->musicEnds);
    }
}

}  // namespace

namespace {
// A check handed in gets the lines of the plug-ins that load from its file, as ExecuteDLL
// receives them and in demo order, in one call; what it finds joins the report at those lines.
// A check whose plug-in has no line is not called, nor is any for a demo that does not compile.
TEST(Inspect, APluginLineCheckGetsItsPluginsLinesAsExecuteDLLDoesAndItsFindingsJoinTheReport) {
    TempWorkDir dir;
    DemoText demo;
    // The same plug-in file is named in two ways, "fx.so" and "plugins\\fx.so", and the second
    // scene's line gets its first word from a variable. The check for "fx.so" should receive both
    // lines and not the one for other.so.
    demo.scenes = {
        {.name = "A", .blocks = {{0, 1000}},
         .layers = {{.script = {"fx.so draw 1 2", "other.so 5"}, .plugins = {"fx.so", "other.so"}}}},
        {.name = "B", .blocks = {{1000, 2000}},
         .layers = {{.script = {"plugins\\fx.so x[0] 3"}, .plugins = {"plugins\\fx.so"}, .variables = {{"x", {"blend"}}}}}},
        {.name = "End", .blocks = {{2000, 2100}}, .layers = {{.script = {"exit "}}}},
    };
    const std::string text = demo.text();
    writeFile("data/demo.file", text);
    const int first = lineOf(text, "fx.so draw 1 2"), second = lineOf(text, "plugins\\fx.so x[0] 3");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    // `text` is what ExecuteDLL would get and `written` the line without the numbers added to it.
    // The defaulted comparison lets whole lists of these be compared at once.
    struct Seen {
        std::string text, written;
        int32_t line;
        bool operator==(const Seen&) const = default;
    };
    std::vector<std::vector<Seen>> calls;
    // Makes a check that notes the lines it is called with and answers with findings fixed
    // beforehand. `calls` is held by reference, to be read after the inspection; the findings are
    // copied into the check. The lines are turned into strings because they are looked at after
    // the call has ended.
    auto recording = [&calls](std::string file, PluginLineFindings findings) {
        return PluginLineCheck{std::move(file), [&calls, findings](std::span<const PluginLineText> lines, const PluginLineDemo&,
                                                                   PluginLineFindings& found) {
                                   calls.emplace_back();
                                   for (const PluginLineText& l : lines)
                                       calls.back().push_back({std::string(l.text), std::string(l.written), l.line});
                                   found = findings;
                               }};
    };
    InspectOptions probes;
    probes.probeMusic = [](const std::string&) { return MusicFileProbe{}; };
    // Nothing is installed in this directory; the probe simply says that each plug-in loads and
    // has all exports, so plug-in problems do not mix with the findings under test.
    probes.probeModule = [](std::string_view name) {
        ModuleProbe probe;  // every plug-in loads, with every export
        probe.path = std::string(name);
        probe.found = true;
        probe.outcome = ModuleProbe::Outcome::Loaded;
        probe.exports = PluginExportNames();
        return probe;
    };
    // No line goes to none.so, so its check must stay uncalled; were it called, `calls` would have
    // two entries.
    probes.lineChecks = {recording("none.so", {}),
                         recording("fx.so", {.problems = {{Severity::Warning, second, "the check's own words"}},
                                             .files = {"data/read.frag"},
                                             .notes = {"said once"},
                                             .foundByCase = {{second, "data\\READ.frag", "data/read.frag"}}})};
    const DemoReport report = InspectDemo("data/demo.file", probes);
    ASSERT_TRUE(report.compiled);
    ASSERT_EQ(calls.size(), 1u) << "one call, for the one check whose plug-in has lines";
    // x[0] has been replaced by "blend" in both forms, and the plug-in's name is gone from both.
    // They differ in the two numbers at the end, ",0,0" and ",1,0".
    EXPECT_EQ(calls[0], (std::vector<Seen>{{"draw 1 2,0,0", "draw 1 2", first}, {"blend 3,1,0", "blend 3", second}}));
    // The check reported one problem itself. The second is made from its `foundByCase` entry, at
    // that entry's line.
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_EQ(report.problems[0].where, at(second));
    EXPECT_EQ(report.problems[0].message, "the check's own words");
    EXPECT_EQ(report.problems[1].where, at(second));
    EXPECT_EQ(report.problems[1].message, "data\\READ.frag: found as data/read.frag; works only where names ignore case");
    EXPECT_EQ(report.checkedFiles, std::vector<std::string>{"data/read.frag"});
    EXPECT_EQ(report.notes, std::vector<std::string>{"said once"});

    // The last scene's line outgrows the compile budget: the demo does not compile.
    calls.clear();
    DemoText::Layer doubling{.script = {"other.so v0[0]"}, .plugins = {"other.so"}};
    // Each variable refers twice to the next, so v0 doubles 40 times when it is filled in: 2
    // copies after one step, 4 after two, about 10^12 at the end.
    for (int i = 0; i < 40; ++i)
        doubling.variables.push_back({"v" + std::to_string(i), {"v" + std::to_string(i + 1) + "[0]v" + std::to_string(i + 1) + "[0]"}});
    demo.scenes.back().layers.push_back(doubling);
    demo.write();
    const DemoReport uncompiled = InspectDemo("data/demo.file", probes);
    EXPECT_FALSE(uncompiled.compiled);
    // The list was cleared before this inspection, so being empty means that no check ran for the
    // demo that failed to compile.
    EXPECT_TRUE(calls.empty());
}

TEST(Inspect, ShaderMistakesAreEachReportedAtTheLineThatNamesThemWithTheCompilersOwnLine) {
    TempWorkDir dir;
    const ShaderMistakes demo = WriteShaderMistakes();
    const DemoReport report = InspectDemo("data/demo.file", realProbes());
    std::string seen;
    for (const Problem& p : report.problems) seen += "\n  " + p.where + ": " + p.message;
    // The sizes must agree before the loop, which compares by index and so also fixes the order of
    // the problems.
    ASSERT_EQ(report.problems.size(), demo.expected.size()) << seen;
    for (size_t i = 0; i < demo.expected.size(); ++i) {
        EXPECT_EQ(report.problems[i].where, demo.expected[i].where) << seen;
        EXPECT_NE(report.problems[i].message.find(demo.expected[i].messageHas), std::string::npos)
            << demo.expected[i].messageHas << seen;
    }
    // A note here would mean that something was left unchecked, such as shaders without a
    // compiler. notes[0] is read only when the check fails, and then there is one.
    EXPECT_TRUE(report.notes.empty()) << report.notes[0];
    // The list holds the files the demo asks for, not those that were found: data/missing.frag is
    // in it as well.
    EXPECT_EQ(report.checkedFiles, (std::vector<std::string>{"data/broken.frag", "data/missing.frag", "data/textured.frag",
                                                            "data/noise.png"}));
}

// The passes a shader reads are checked as shaders of their own, at the line that draws it; a
// pass reading itself is checked once; a channel read with nothing named for it is said.
TEST(Inspect, PassesAndUnboundChannelsAreCheckedAtTheLineThatDrawsTheShader) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "shader.so");
    // Four channels, four cases: a file that is missing, one that does not compile, one that is
    // read with no line naming it (iChannel2), and the shader itself. The missing file is reported
    // even though the shader does not read that channel.
    writeFile("data/passes.frag", "// iChannel0: buffer data/gone.frag\n"
                                  "// iChannel1: buffer data/bad.frag\n"
                                  "// iChannel3: buffer data/passes.frag\n"
                                  "void mainImage(out vec4 c, in vec2 p) {\n"
                                  "    c = texture(iChannel1, p) + texture(iChannel2, p) + texture(iChannel3, p);  // iChannel0 unread\n"
                                  "}\n");
    writeFile("data/bad.frag", "// iChannel0: buffer data/bad.frag\n"
                               "void mainImage(out vec4 c, in vec2 p) {\n"
                               "    c = texture(iChannel0, p) +;\n"
                               "}\n");
    DemoText demo;
    demo.scenes = {{.name = "Passes", .blocks = {{0, 1000}},
                    .layers = {{.script = {"shader.so data/passes.frag"}, .plugins = {"shader.so"}}}},
                   {.name = "End", .blocks = {{1000, 1100}}, .layers = {{.script = {"exit "}}}}};
    demo.write();
    const DemoReport report = InspectDemo("data/demo.file", realProbes());
    std::string seen;
    for (const Problem& p : report.problems) seen += "\n  " + p.where + ": " + p.message;
    const std::vector<std::string> expected = {
        "data/passes.frag:1: iChannel0: buffer data/gone.frag: cannot read it: No such file or directory; the channel is black",
        "data/bad.frag: does not compile: data/bad.frag:3:",
        "data/passes.frag: reads iChannel2, which no '// iChannel2: ...' line at the top fills; it samples black",
    };
    ASSERT_EQ(report.problems.size(), expected.size()) << seen;
    for (size_t i = 0; i < expected.size(); ++i) {
        // rfind with position 0 can match at the start alone, so this asks whether the message
        // begins with the expected words. The rest, such as the compiler's own wording, may vary.
        EXPECT_EQ(report.problems[i].message.rfind(expected[i], 0), 0u) << seen;
        // The mistakes are in three different files, but all belong to the one line of the demo
        // that draws the shader.
        EXPECT_EQ(report.problems[i].where, report.problems[0].where) << seen;
    }
    EXPECT_EQ(report.checkedFiles, (std::vector<std::string>{"data/passes.frag", "data/gone.frag", "data/bad.frag"}));
}

// A merged file's parts are checked as passes of their own, their mistakes at the file's lines;
// the file is named once among the files the demo needs.
TEST(Inspect, AMergedFilesPartsAreCheckedAtTheFilesOwnLines) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "shader.so");
    writeFile("data/merged.glsl", "// [BufferA]\n"
                                  "// [iChannel0: BufferA, filter = nearest, wrap = clamp]\n"
                                  "// [iChannel1: BufferC]\n"
                                  "void mainImage(out vec4 c, in vec2 p) { c = texture(iChannel0, p) +; }\n"
                                  "// [Image]\n"
                                  "// [iChannel0: BufferA, filter = linear, wrap = clamp]\n"
                                  "void mainImage(out vec4 c, in vec2 p) { c = texture(iChannel0, p) + texture(iChannel1, p); }\n");
    DemoText demo;
    demo.scenes = {{.name = "Merged", .blocks = {{0, 1000}},
                    .layers = {{.script = {"shader.so data/merged.glsl"}, .plugins = {"shader.so"}}}},
                   {.name = "End", .blocks = {{1000, 1100}}, .layers = {{.script = {"exit "}}}}};
    demo.write();
    const DemoReport report = InspectDemo("data/demo.file", realProbes());
    std::string seen;
    for (const Problem& p : report.problems) seen += "\n  " + p.where + ": " + p.message;
    const std::vector<std::string> expected = {
        "data/merged.glsl:3: iChannel1: buffer data/merged.glsl [BufferC]: data/merged.glsl: has no part '// [BufferC]'",
        "data/merged.glsl [BufferA]: does not compile: data/merged.glsl:4:",
        "data/merged.glsl: reads iChannel1, which no '// iChannel1: ...' line at the top fills; it samples black",
    };
    ASSERT_EQ(report.problems.size(), expected.size()) << seen;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(report.problems[i].message.rfind(expected[i], 0), 0u) << seen;
    // The parts are checked as separate shaders, yet they are one file to deliver, so it is listed
    // once.
    EXPECT_EQ(report.checkedFiles, (std::vector<std::string>{"data/merged.glsl"}));
}

// A music channel is silence in a demo without music: said once for the demo, at the first line
// that draws a shader reading it; with music named it is no problem, and never an unbound channel.
TEST(Inspect, AMusicChannelInADemoWithoutMusicIsSaidOnce) {
    for (const char* music : {"", "data/song.ogg"}) {
        SCOPED_TRACE(std::string("music '") + music + "'");
        TempWorkDir dir;
        installTestPlugin("recorder.so", "shader.so");
        writeFile("data/a.frag", "// iChannel0: music\nvoid mainImage(out vec4 c, in vec2 p) { c = texture(iChannel0, p); }\n");
        writeFile("data/b.frag", "// iChannel2: music\nvoid mainImage(out vec4 c, in vec2 p) { c = texture(iChannel2, p); }\n");
        DemoText demo;
        demo.music = music;
        // Both shaders read the music, from lines of the same layer. The one problem expected
        // below names data/a.frag, whose line comes first.
        demo.scenes = {{.name = "Music", .blocks = {{0, 1000}},
                        .layers = {{.script = {"shader.so data/a.frag", "shader.so data/b.frag"}, .plugins = {"shader.so"}}}},
                       {.name = "End", .blocks = {{1000, 1100}}, .layers = {{.script = {"exit "}}}}};
        demo.write();
        const DemoReport report = InspectDemo("data/demo.file", realProbes());
        // data/song.ogg is named but not written, so the report may also hold a complaint about
        // the music file. The filter keeps the messages that begin with a path under data/, as
        // those about shaders do.
        std::vector<std::string> shaderProblems;
        for (const Problem& p : report.problems)
            if (p.message.starts_with("data/")) shaderProblems.push_back(p.message);
        if (*music) EXPECT_TRUE(shaderProblems.empty()) << shaderProblems[0];
        else EXPECT_EQ(shaderProblems, std::vector<std::string>{"data/a.frag:1: iChannel0: music: the demo has no music; the channel is silence"});
    }
}

TEST(Inspect, WithoutAShaderCompilerItSaysSoOnceAndChecksTheRest) {
    TempWorkDir dir;
    const ShaderMistakes demo = WriteShaderMistakes();
    InspectOptions probes = realProbes();
    int asked = 0;
    // Stands in for a compiler on a machine without OpenGL and counts how often it is asked. After
    // the first such answer the check has to stop asking, although the demo names more shaders.
    probes.lineChecks = {ShaderLineCheck([&asked](const std::string&, const std::string&) {
        ++asked;
        return ShaderCompile::notAvailable("no OpenGL context (none here)");
    })};
    const DemoReport report = InspectDemo("data/demo.file", probes);
    EXPECT_EQ(asked, 1) << "asked again after it said it cannot";
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("shaders are not compiled: no OpenGL context (none here)"), std::string::npos);
    std::vector<std::string> places;
    for (const Problem& p : report.problems) places.push_back(p.where);
    // Everything but the compiler's complaint.
    EXPECT_EQ(places, (std::vector<std::string>{demo.expected[0].where, demo.expected[2].where, demo.expected[3].where}));
    EXPECT_EQ(report.exitStatus(), 1);
}
}  // namespace
