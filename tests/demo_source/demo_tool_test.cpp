// vantor2-demo as an author runs it: build and unbuild, their defaults, their errors and exit
// statuses, and that a failed build leaves the old demo file alone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "temp_dir.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Runs vantor2-demo with the arguments (a shell word list) in the working directory.
ToolRun demoTool(const std::string& arguments) {
    const int status = std::system((std::string(DEMO_TOOL) + " " + arguments + " >tool.out 2>tool.err").c_str());
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile("tool.out"), readFile("tool.err")};
    std::filesystem::remove("tool.out");
    std::filesystem::remove("tool.err");
    return run;
}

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
    EXPECT_EQ(run.err, "vantor2-demo: wrote data/demo.file: 1 scene, 1 line, 1 plug-in\n");
    const std::string built = readFile("data/demo.file");
    EXPECT_EQ(built.substr(0, 14), "T\n\n\n\n\n1\nIntro\n");
    struct stat info {};
    ASSERT_EQ(stat("data/demo.file", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~[] { const mode_t m = umask(0); umask(m); return m; }());

    run = demoTool("unbuild");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("lines = [\"cube speed[0]\"]\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("plugins"), std::string::npos) << "the line names the plug-in: " << run.out;

    EXPECT_EQ(demoTool("unbuild data/demo.file -o again.toml").status, 0);
    EXPECT_EQ(readFile("again.toml"), run.out);
    run = demoTool("build again.toml -o -");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, built);
    EXPECT_EQ(run.err, "vantor2-demo: wrote the demo file to standard output: 1 scene, 1 line, 1 plug-in\n");
    run = demoTool("build again.toml -q");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
}

TEST(DemoTool, SaysWhatItWroteCountingEachPlugInOnce) {
    TempWorkDir dir;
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
    EXPECT_EQ(run.err, "demo.toml:2:19: expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or "
                       "\"1400cs\", found \"14\"\n");
    EXPECT_EQ(readFile("data/demo.file"), "old");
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
    run = demoTool("build demo.toml -o no-such-folder/demo.file");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("vantor2-demo: no-such-folder/demo.file: ", 0), 0u) << run.err;
}

TEST(DemoTool, AWrongCommandLineIsStatusTwo) {
    TempWorkDir dir;
    for (const char* arguments : {"", "make demo.toml", "build", "build a.toml b.toml", "build a.toml -o",
                                  "unbuild --frobnicate"}) {
        const ToolRun run = demoTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("usage: vantor2-demo build SOURCE"), std::string::npos) << arguments << ": " << run.err;
    }
    const ToolRun help = demoTool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("vantor2-demo unbuild [FILE] [-o SOURCE]"), std::string::npos) << help.out;
}

}  // namespace
