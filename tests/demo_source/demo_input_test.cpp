// OpenDemoInput, the one call a tool makes to take a demo file or a demo source: a demo file is
// read as it is, a source is built into a memory file that the reader reads like any file, and
// places in what was read come back as the author knows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "common/demo_file_error.h"
#include "demo_source/demo_input.h"
#include "tests/support/fixtures/model_text.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

const char* const kSource = R"(title = "T"

[[scenes]]
name = "Intro"
blocks = [{from = "0s", to = "10s"}]

[[scenes.layers]]
name = "Layer 1"
variables = [{name = "speed", values = ["2.5"]}]
lines = ["cube speed[0]"]
plugins = ["cube"]
)";

TEST(DemoInput, TellsASourceByItsName) {
    EXPECT_TRUE(IsDemoSourcePath("demo.toml"));
    EXPECT_TRUE(IsDemoSourcePath("my demo/DEMO.Toml"));
    EXPECT_FALSE(IsDemoSourcePath(".toml"));
    EXPECT_FALSE(IsDemoSourcePath("data/demo.file"));
    EXPECT_FALSE(IsDemoSourcePath("demo.toml.bak"));
}

TEST(DemoInput, ADemoFileIsReadAsItIs) {
    TempWorkDir dir;
    const DemoInput input = OpenDemoInput("data/demo.file");  // not there: the reader says so
    EXPECT_FALSE(input.isSource());
    EXPECT_EQ(input.path(), "data/demo.file");
    EXPECT_EQ(input.name(), "data/demo.file");
    EXPECT_EQ(input.where(12), "data/demo.file:12");
    EXPECT_EQ(input.where(0), "data/demo.file");
    EXPECT_EQ(input.places()(12), "data/demo.file:12");
    DemoModel model;
    EXPECT_THROW(ReadDemoFile(input.path(), model), DemoFileError);
}

TEST(DemoInput, ASourceIsBuiltIntoAMemoryFileThatTheReaderReads) {
    TempWorkDir dir;
    writeFile("demo.toml", kSource);
    const DemoInput input = OpenDemoInput("demo.toml");
    EXPECT_TRUE(input.isSource());
    EXPECT_EQ(input.name(), "demo.toml");
#ifdef _WIN32
    // A scratch file in the temporary folder, removed when the input goes.
    EXPECT_TRUE(std::filesystem::exists(input.path())) << input.path();
    std::string scratch;
    {
        const DemoInput other = OpenDemoInput("demo.toml");
        scratch = other.path();
        EXPECT_NE(scratch, input.path());
    }
    EXPECT_FALSE(std::filesystem::exists(scratch)) << scratch;
#else
    EXPECT_EQ(input.path().rfind("/proc/self/fd/", 0), 0u) << input.path();
#endif

    DemoModel read, built;
    read.AddScene("New Scene");
    ReadDemoFile(input.path(), read);
    ReadDemoSource("demo.toml", built);
    writeFile("built.file", WriteDemoFile(built));
    DemoModel expected;
    expected.AddScene("New Scene");
    ReadDemoFile("built.file", expected);
    EXPECT_EQ(DescribeModel(read), DescribeModel(expected));

    // The built file's lines at their places in the source (the layout of bad_demo_files.h).
    EXPECT_EQ(input.where(1), "demo.toml:1:9");     // the title
    EXPECT_EQ(input.where(2), "demo.toml:1:1");     // the music, left out: the document
    EXPECT_EQ(input.where(7), "demo.toml:4:8");     // the scene's name
    EXPECT_EQ(input.where(10), "demo.toml:5:30");   // the block's end
    EXPECT_EQ(input.where(12), "demo.toml:7:1");    // the layer
    EXPECT_EQ(input.where(17), "demo.toml:9:14");   // the variable
    EXPECT_EQ(input.where(27), "demo.toml:10:10");  // the script line
    EXPECT_EQ(input.where(30), "demo.toml:11:12");  // the plug-in
    EXPECT_EQ(input.where(999), "demo.toml");
}

TEST(DemoInput, ItsPlaceFunctionNamesTheSourcesPlacesAndOutlivesIt) {
    TempWorkDir dir;
    writeFile("demo.toml", kSource);
    DemoLinePlace place;
    {
        const DemoInput input = OpenDemoInput("demo.toml");
        place = input.places();
    }
    EXPECT_EQ(place(27), "demo.toml:10:10");
    EXPECT_EQ(place(1), "demo.toml:1:9");
    EXPECT_EQ(place(0), "demo.toml");
    EXPECT_EQ(place(999), "demo.toml");
}

// The reader's errors are built with the place handed to it: a demo file's own places give the
// text it always had, a source's give the author's place in front of the same words.
TEST(DemoInput, TheReadersErrorsStartWithThePlaceTheyAreHanded) {
    TempWorkDir dir;
    writeFile("data/demo.file", "T\n\n\n\n\nx\n");  // line 6, the scene count, is no number
    auto readError = [](const DemoLinePlace& place) {
        DemoReadHooks hooks;
        hooks.place = place;
        DemoModel model;
        model.AddScene("New Scene");
        try {
            ReadDemoFile("data/demo.file", model, hooks);
        } catch (const DemoFileError& error) {
            EXPECT_EQ(error.line(), 6);
            EXPECT_EQ(error.path(), "data/demo.file");
            return std::pair<std::string, std::string>(error.what(), error.detail());
        }
        ADD_FAILURE() << "read without an error";
        return std::pair<std::string, std::string>();
    };
    const auto [plain, detail] = readError({});
    EXPECT_EQ(plain.rfind("data/demo.file:6: ", 0), 0u) << plain;
    EXPECT_EQ(plain, "data/demo.file:6: " + detail);
    EXPECT_EQ(readError(OpenDemoInput("data/demo.file").places()).first, plain);
    const auto placed = readError([](int32_t line) { return "demo.toml:" + std::to_string(line + 8) + ":3"; });
    EXPECT_EQ(placed.first, "demo.toml:14:3: " + detail);

    // A file that does not open names the whole file's place.
    std::filesystem::remove("data/demo.file");
    DemoReadHooks hooks;
    hooks.place = [](int32_t line) { return line == 0 ? std::string("demo.toml") : std::string("wrong"); };
    DemoModel model;
    try {
        ReadDemoFile("data/demo.file", model, hooks);
        ADD_FAILURE() << "opened";
    } catch (const DemoFileError& error) {
        EXPECT_EQ(std::string(error.what()), "demo.toml: " + error.detail());
    }
}

TEST(DemoInput, ASourceThatDoesNotBuildIsItsError) {
    TempWorkDir dir;
    writeFile("demo.toml", "[[scenes]]\nblocks = [{from = \"14\", to = \"20s\"}]\n");
    try {
        OpenDemoInput("demo.toml");
        ADD_FAILURE() << "opened";
    } catch (const DemoSourceError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("demo.toml:2:19: expected a time with its unit", 0), 0u) << e.what();
    }
    EXPECT_THROW(OpenDemoInput("missing.toml"), DemoSourceError);
}

TEST(DemoInput, LivesAsLongAsItsObjectAndMoves) {
    TempWorkDir dir;
    writeFile("demo.toml", kSource);
    std::string path;
    {
        DemoInput first = OpenDemoInput("demo.toml");
        DemoInput second = std::move(first);
        path = second.path();
        DemoModel model;
        ReadDemoFile(path, model);
        EXPECT_EQ(model.Scenes[0]->Name, "Intro");
    }
    DemoModel model;
    EXPECT_THROW(ReadDemoFile(path, model), DemoFileError) << "the memory file went with its object";
}

}  // namespace
