// Reloading while the demo plays: a changed demo file, a broken one, rebuilt plug-ins, and the
// watch that notices them.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

#include "demo_source/demo_input.h"
#include "programs/preview/folder_watch.h"
#include "platform/signals/fatal_signal.h"
#include "plugins/plugin_call.h"
#include "tests/preview/preview_fixture.h"
#include "programs/preview/shader_compile_queue.h"

namespace {

using Calls = std::vector<PluginCall>;

// A demo with one scene, active from 0 to 10 s, holding just the given layer.
DemoText withLayer(DemoText::Layer layer) {
    DemoText demo;
    demo.scenes = {{.blocks = {{0, 1000}}, .layers = {std::move(layer)}}};
    return demo;
}

// Writes a file as editors and linkers do: a new file moved over the old one.
void replaceFile(const std::string& path, const std::string& content) {
    // The rename gives the path a new file and leaves the old one's content untouched, so a
    // plug-in still mapped from the old file keeps working until it is freed.
    writeFile(path + ".new", content);
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
}

std::string builtPlugin(const std::string& name) { return readFile(builtTestPlugin(name)); }

// The file the system loader mapped for the module of registry slot `slot`.
std::string loadedFrom(const PreviewFixture& f, int32_t slot) {
    Dl_info info{};
    const TPlugin& module = *f.demo->plugins().Modules()[static_cast<size_t>(slot)];
    if (!module.ExecuteEntry || dladdr(reinterpret_cast<void*>(module.ExecuteEntry), &info) == 0 || !info.dli_fname) return "";
    return info.dli_fname;
}

bool isPrivateCopy(const PreviewFixture& f, const std::string& path) {
    return !f.modules.folder().empty() && path.rfind(f.modules.folder() + "/", 0) == 0;
}

// The modules that received the time, in the order of the calls. A module without setTimeDLL is
// absent even if its lines ran.
std::vector<std::string> modulesCalled(const FrameSeen& frame) {
    std::vector<std::string> modules;
    for (const PluginCall& call : frame.calls)
        if (call.entry == "setTimeDLL") modules.push_back(call.module);
    return modules;
}

TEST(PreviewReload, AChangedDemoFileTakesEffectAtTheCurrentTimeWithoutARestart) {
    PreviewFixture f;
    f.start(withLayer({.script = {"rec.so one", "old.so x"}, .plugins = {"rec.so", "old.so"}}), {"rec.so", "old.so", "new.so"});
    f.play(3);
    const TPlugin* kept = f.demo->plugins().Modules()[0].get();

    replaceFile("data/demo.file", withLayer({.script = {"rec.so two", "new.so y"}, .plugins = {"rec.so", "new.so"}}).text());
    clearPluginCalls();
    f.session->reloadDemo();
    // The new name loads as at the start, then every line runs once, as preparing does.
    EXPECT_EQ(readPluginCalls(), (Calls{{"new.so", "InitDLL", ""},
                                        {"new.so", "AssignController", "data/controllers.txt"},
                                        {"rec.so", "ExecuteDLL", "two,0,0"},
                                        {"new.so", "ExecuteDLL", "y,0,0"}}));

    const FrameSeen next = f.play(1)[0];
    EXPECT_EQ(next.time, 400);
    EXPECT_EQ(next.executed, (std::vector<std::string>{"two,0,0", "y,0,0"}));
    EXPECT_EQ(modulesCalled(next), (std::vector<std::string>{"rec.so", "new.so"})) << "old.so receives nothing more";
    EXPECT_EQ(f.demo->plugins().Names.Items(), (std::vector<std::string>{"rec.so", "old.so", "new.so", ""}))
        << "the new name appended (Items ends with an empty slot)";
    EXPECT_EQ(f.demo->plugins().Modules()[0].get(), kept) << "a name still named stays loaded in its place";
    EXPECT_TRUE(f.session->demoError().empty());

    // A name named again receives again, from its old place.
    replaceFile("data/demo.file", withLayer({.script = {"old.so z"}, .plugins = {"new.so", "old.so"}}).text());
    f.session->reloadDemo();
    EXPECT_EQ(modulesCalled(f.play(1)[0]), (std::vector<std::string>{"old.so", "new.so"}));
}

TEST(PreviewReload, ABrokenDemoFileKeepsTheLastGoodDemoAndShowsWhereItIsBroken) {
    PreviewFixture f;
    f.start(withLayer({.script = {"rec.so one"}, .plugins = {"rec.so"}}));
    f.play(2);

    std::string broken = withLayer({.script = {"rec.so two"}, .plugins = {"rec.so"}}).text();
    broken.replace(broken.find("\n1\n"), 3, "\nseveral\n");  // the scene count, on line 6
    replaceFile("data/demo.file", broken);
    f.session->reloadDemo();
    EXPECT_EQ(f.session->demoError().rfind("data/demo.file:6: ", 0), 0u) << f.session->demoError();
    ASSERT_EQ(f.said.size(), 1u);
    EXPECT_NE(f.said[0].find(f.session->demoError()), std::string::npos);
    const FrameSeen still = f.play(1)[0];
    EXPECT_EQ(still.time, 300);
    EXPECT_EQ(still.executed, std::vector<std::string>{"one,0,0"});

    replaceFile("data/demo.file", withLayer({.script = {"rec.so two"}, .plugins = {"rec.so"}}).text());
    f.session->reloadDemo();
    EXPECT_TRUE(f.session->demoError().empty());
    EXPECT_EQ(f.play(1)[0].executed, std::vector<std::string>{"two,0,0"});
}

// One rebuild of plugins/fx.so: the build that replaces it, the calls the reload makes, and the
// modules that receive the time afterwards.
struct RebuildCase {
    const char* rebuiltAs;  // the test plug-in the rebuild leaves in the file
    Calls onReload;         // what the reload calls
    std::vector<std::string> timeReceivers;
};

TEST(PreviewReload, ADemoSourceIsBuiltAgainOnEachReloadAndItsErrorsNameTheSource) {
    PreviewFixture f;
    f.sessionFile = "demo.toml";
    f.start(withLayer({.script = {"rec.so one"}, .plugins = {"rec.so"}}));
    f.play(1);
    const std::string source = "[[scenes]]\n"
                               "blocks = [{from = \"0s\", to = \"10s\"}]\n"
                               "[[scenes.layers]]\n"
                               "lines = [\"rec.so two\"]\n";
    writeFile("demo.toml", source);
    f.session->reloadDemo();
    EXPECT_EQ(f.session->demoError(), "");
    EXPECT_EQ(f.play(1)[0].executed, (std::vector<std::string>{"two,0,0"}));

    // An error of the source, and one the reader finds in what it built: both at the source's place.
    writeFile("demo.toml", source + "speed = 3\n");
    f.session->reloadDemo();
    EXPECT_EQ(f.session->demoError().rfind("demo.toml:5:1: ", 0), 0u) << f.session->demoError();
    writeFile("demo.toml", "scene_count = 5\n");  // the reader finds no scene where five are counted
    f.session->reloadDemo();
    EXPECT_EQ(f.session->demoError().rfind("demo.toml", 0), 0u) << f.session->demoError();
    EXPECT_EQ(f.session->demoError().find("/proc/"), std::string::npos) << f.session->demoError();
    EXPECT_EQ(f.play(1)[0].executed, (std::vector<std::string>{"two,0,0"})) << "the last good demo plays on";
}

// The report of a crash names the script line by the source's place, as every other message
// does, also for what a reload built (its lines differ from the first build's).
TEST(PreviewReload, ACrashReportNamesTheLineOfTheSourceLastBuilt) {
    PreviewFixture f;
    f.sessionFile = "demo.toml";
    f.start(withLayer({.script = {"rec.so one"}, .plugins = {"rec.so"}}));
    writeFile("demo.toml", "# a comment, so the places are not the built file's lines\n"
                           "[[scenes]]\n"
                           "blocks = [{from = \"0s\", to = \"10s\"}]\n"
                           "[[scenes.layers]]\n"
                           "lines = [\"rec.so two\", \"rec.so three\"]\n");
    f.session->reloadDemo();
    ASSERT_EQ(f.session->demoError(), "");
    const DemoInput built = OpenDemoInput("demo.toml");

    const PluginCallState saved = pluginCallInProgress();
    const PlannedPluginCall call{nullptr, 0, 4};
    const char texts[] = "two";
    int placed = 0;
    for (int32_t line = 1; line <= 30; ++line) {
        const PlannedCallSource source{"rec.so", line};
        pluginCallInProgress().planned = pluginCallInProgress().plannedCalls = &call;
        pluginCallInProgress().plannedSources = &source;
        pluginCallInProgress().plannedTexts = texts;
        SignalText report("vantor2-preview");
        DescribePluginCall(report);
        const std::string text(report.data(), report.size());
        EXPECT_NE(text.find("script line at " + built.where(line) + "\n"), std::string::npos) << text;
        placed += built.where(line).find(":5:") != std::string::npos;
    }
    pluginCallInProgress() = saved;
    EXPECT_GT(placed, 0) << "some line was built from the source's line 5";
}

TEST(PreviewReload, ARebuiltPlugInIsFreedAndItsNewBuildLoadsInItsPlace) {
    const RebuildCase cases[] = {
        {"recorder.so",
         {{"fx.so", "FreeDLL", ""}, {"fx.so", "InitDLL", ""}, {"fx.so", "AssignController", "data/controllers.txt"}},
         {"fx.so", "rec.so"}},
        {"execute_only.so", {{"fx.so", "FreeDLL", ""}}, {"rec.so"}},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.rebuiltAs);
        PreviewFixture f;
        f.start(withLayer({.script = {"plugins/fx.so a", "rec.so b"}, .plugins = {"plugins/fx.so", "rec.so"}}),
                {"plugins/fx.so", "rec.so"});
        EXPECT_EQ(modulesCalled(f.play(1)[0]), (std::vector<std::string>{"fx.so", "rec.so"}));
        const std::string firstBuild = loadedFrom(f, 0);
        EXPECT_TRUE(isPrivateCopy(f, firstBuild)) << firstBuild << ": a private copy from the first load on";

        replaceFile("plugins/fx.so", builtPlugin(c.rebuiltAs));
        clearPluginCalls();
        f.session->changed("./plugins/fx.so");
        EXPECT_EQ(readPluginCalls(), c.onReload);
        const FrameSeen next = f.play(1)[0];
        EXPECT_EQ(modulesCalled(next), c.timeReceivers);
        EXPECT_EQ(next.executed, (std::vector<std::string>{"a,0,0", "b,0,0"}));
        const std::string newBuild = loadedFrom(f, 0);
        EXPECT_TRUE(isPrivateCopy(f, newBuild) && newBuild != firstBuild) << newBuild << " after " << firstBuild;
        EXPECT_TRUE(f.session->pluginErrors().empty());
    }
}

TEST(PreviewReload, APlugInThatNoLongerLoadsIsReportedAndItsLinesDroppedUntilItLoadsAgain) {
    PreviewFixture f;
    f.start(withLayer({.script = {"plugins/fx.so a", "rec.so b"}, .plugins = {"plugins/fx.so", "rec.so"}}),
            {"plugins/fx.so", "rec.so"});
    f.play(1);

    replaceFile("plugins/fx.so", builtPlugin("not_a_module.so"));
    f.session->changed("plugins/fx.so");
    ASSERT_EQ(f.session->pluginErrors().size(), 1u);
    EXPECT_NE(f.session->pluginErrors()[0].find("plug-in 'plugins/fx.so' does not load"), std::string::npos)
        << f.session->pluginErrors()[0];
    EXPECT_EQ(f.said, f.session->pluginErrors());
    FrameSeen next = f.play(1)[0];
    EXPECT_EQ(modulesCalled(next), std::vector<std::string>{"rec.so"});
    EXPECT_EQ(next.executed, std::vector<std::string>{"b,0,0"});

    replaceFile("plugins/fx.so", builtPlugin("recorder.so"));
    f.session->changed("plugins/fx.so");
    EXPECT_TRUE(f.session->pluginErrors().empty());
    next = f.play(1)[0];
    EXPECT_EQ(modulesCalled(next), (std::vector<std::string>{"fx.so", "rec.so"}));
    EXPECT_EQ(next.executed, (std::vector<std::string>{"a,0,0", "b,0,0"}));
}

// `cp` writes the new build into the very file the system loader mapped: truncated, then
// rewritten. The code that runs is a copy, so the calls go on, and the new build reloads.
TEST(PreviewReload, APlugInRewrittenInPlaceWhileItRunsLeavesTheRunningCodeUntouched) {
    PreviewFixture f;
    f.start(withLayer({.script = {"plugins/fx.so a", "rec.so b"}, .plugins = {"plugins/fx.so", "rec.so"}}),
            {"plugins/fx.so", "rec.so"});
    f.play(1);
    for (const char* build : {"execute_only.so", "recorder.so"}) {
        SCOPED_TRACE(build);
        writeFile("plugins/fx.so", "");  // as cp's truncation leaves it for a moment
        EXPECT_EQ(f.play(1)[0].executed, (std::vector<std::string>{"a,0,0", "b,0,0"}));
        writeFile("plugins/fx.so", builtPlugin(build));
        EXPECT_EQ(f.play(1)[0].executed, (std::vector<std::string>{"a,0,0", "b,0,0"}));
        f.session->changed("plugins/fx.so");
        const FrameSeen next = f.play(1)[0];
        EXPECT_EQ(next.executed, (std::vector<std::string>{"a,0,0", "b,0,0"}));
        const bool hasSetTime = std::string(build) == "recorder.so";
        EXPECT_EQ(modulesCalled(next), hasSetTime ? (std::vector<std::string>{"fx.so", "rec.so"}) : (std::vector<std::string>{"rec.so"}))
            << "the new build's exports";
    }
    for (int32_t slot = 0; slot < 2; ++slot) EXPECT_TRUE(isPrivateCopy(f, loadedFrom(f, slot))) << loadedFrom(f, slot);
}

// How the preview comes back after a crash: paused at the crash's time, the report shown, and the
// plug-in that crashed left out until its file changes.
TEST(PreviewReload, AfterACrashThePlugInIsLeftOutUntilItsFileChanges) {
    PreviewFixture f;
    f.modules.leaveOut("plugins/fx.so", "left out since it crashed");
    f.start(withLayer({.script = {"plugins/fx.so a", "rec.so b"}, .plugins = {"plugins/fx.so", "rec.so"}}),
            {"plugins/fx.so", "rec.so"});
    std::vector<std::string> back;
    f.session->restore(2500, {"plug-in 'plugins/fx.so' crashed in ExecuteDLL"},
                       [&](const std::string& name) { back.push_back(name); });
    EXPECT_NE(f.demo->plugins().Modules()[0]->loadError().find("left out since it crashed"), std::string::npos)
        << f.demo->plugins().Modules()[0]->loadError();
    std::vector<FrameSeen> seen = f.play(2);
    for (const FrameSeen& frame : seen) {
        EXPECT_EQ(frame.time, 2500);
        EXPECT_EQ(frame.executed, std::vector<std::string>{"b,0,0"});
    }
    EXPECT_EQ(f.session->crashReport(), std::vector<std::string>{"plug-in 'plugins/fx.so' crashed in ExecuteDLL"});

    f.session->changed("plugins/fx.so");
    EXPECT_EQ(back, std::vector<std::string>{"plugins/fx.so"});
    EXPECT_TRUE(f.session->crashReport().empty());
    EXPECT_EQ(f.play(1)[0].executed, (std::vector<std::string>{"a,0,0", "b,0,0"}));
    EXPECT_TRUE(f.session->paused());
}

// Waits for what a watch reports, for as long as a loaded machine may need.
template <typename Done>
bool waitFor(Done done) {
    // The steady clock is not moved by changes to the system time. The condition is tested before
    // the deadline, so one that already holds returns at once; it may run many times, and its side
    // effects count each time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(FolderWatch, ReportsFilesWrittenOrMovedIntoItsFoldersOnly) {
    TempWorkDir dir;
    writeFile("data/keep", "");
    writeFile("plugins/keep", "");
    writeFile("elsewhere/keep", "");
    FolderWatch watch({"data", "plugins"}, 20);
    ASSERT_EQ(watch.error(), "");

    writeFile("elsewhere/demo.file", "not watched");
    writeFile("data/demo.file", "written in place");
    writeFile("data/demo.file", "and again");
    writeFile("elsewhere/fx.so", "moved in");
    ASSERT_EQ(std::rename("elsewhere/fx.so", "plugins/fx.so"), 0);
    std::vector<std::string> seen;
    ASSERT_TRUE(waitFor([&] {
        for (std::string& path : watch.takeChanges())
            if (std::find(seen.begin(), seen.end(), path) == seen.end()) seen.push_back(path);
        return seen.size() >= 2 && std::find(seen.begin(), seen.end(), "plugins/fx.so") != seen.end();
    }));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"data/demo.file", "plugins/fx.so"}));
}

// A plug-in named in another case than its file's (on Windows): the overlay warns about the name,
// and a rebuild of the file under its own name reloads it.
TEST(PreviewReload, APlugInFoundByCaseIsWarnedAboutAndReloadsFromItsFile) {
    PreviewFixture f;
    f.start(withLayer({.script = {"Plugins\\FX.DLL a"}, .plugins = {"Plugins\\FX.DLL"}}), {"plugins/fx.so"});
    EXPECT_EQ(f.play(1)[0].executed, std::vector<std::string>{"a,0,0"});
    const std::string warning = "Plugins\\FX.DLL: found as plugins/fx.so; works only where names ignore case";
    EXPECT_TRUE(waitFor([&] {
        f.play(1);
        for (const Problem& p : f.session->problems())
            if (p.message == warning) return true;
        return false;
    })) << warning;

    const std::string firstBuild = loadedFrom(f, 0);
    replaceFile("plugins/fx.so", builtPlugin("recorder.so"));
    clearPluginCalls();
    f.session->changed("plugins/fx.so");
    EXPECT_EQ(callsOf("fx.so", "FreeDLL"), 1);
    EXPECT_EQ(callsOf("fx.so", "InitDLL"), 1);
    EXPECT_NE(loadedFrom(f, 0), firstBuild);
}

// The overlay asks for the problems in every frame; the inspection runs again only after a change.
TEST(PreviewReload, TheInspectionRunsOnceUntilSomethingChanges) {
    PreviewFixture f;
    f.start(withLayer({.script = {"rec.so one", "nobody.so x"}, .plugins = {"rec.so"}}));
    auto framesUntilFound = [&] {
        return waitFor([&] {
            f.play(1);
            return !f.session->problems().empty();
        });
    };
    ASSERT_TRUE(framesUntilFound());
    for (int i = 0; i < 20; ++i) {
        f.play(1);
        f.session->problems();
    }
    EXPECT_EQ(f.session->inspectionsStarted(), 1);

    f.session->reloadDemo();
    f.session->problems();
    EXPECT_EQ(f.session->inspectionsStarted(), 2);
    ASSERT_TRUE(framesUntilFound());
    EXPECT_EQ(f.session->inspectionsStarted(), 2);
}

// The overlay's length is the one the inspector and the capture give: here the demo's own end.
TEST(PreviewReload, TheLengthIsTheInspectorsOnceItsFindingsAreIn) {
    PreviewFixture f;
    DemoText demo;
    demo.scenes = {{.blocks = {{0, 1000}}, .layers = {{.script = {"rec.so one"}, .plugins = {"rec.so"}}}},
                   {.blocks = {{1000, 1100}}, .layers = {{.script = {"exit "}}}}};
    f.start(demo);
    EXPECT_FALSE(f.session->length());  // nothing is found before anyone asks
    ASSERT_TRUE(waitFor([&] {
        f.play(1);
        f.session->problems();
        return f.session->inspectionsStarted() > 0 && !f.session->inspecting();
    }));
    ASSERT_TRUE(f.session->length());
    EXPECT_EQ(f.session->length()->milliseconds, 9995);
    EXPECT_FALSE(f.session->length()->musicEnds);
}

// After a reload the problems are found in what that reload built and read, at the source's
// places, and are not read again: a source broken on disk since, which no reload has read, changes
// nothing in them when something else has them found again.
TEST(PreviewReload, TheProblemsAfterAReloadAreFoundInWhatItRead) {
    PreviewFixture f;
    f.sessionFile = "demo.toml";
    f.start(withLayer({.script = {"rec.so one"}, .plugins = {"rec.so"}}));
    writeFile("demo.toml", "# a comment, so the places are not the built file's lines\n"
                           "[[scenes]]\n"
                           "blocks = [{from = \"0s\", to = \"10s\"}]\n"
                           "[[scenes.layers]]\n"
                           "lines = [\"rec.so two\", \"nobody.so three\"]\n");
    f.session->reloadDemo();
    ASSERT_EQ(f.session->demoError(), "");
    auto findings = [&](int32_t inspection) {
        EXPECT_TRUE(waitFor([&] {
            f.play(1);
            f.session->problems();
            return f.session->inspectionsStarted() == inspection && !f.session->inspecting();
        }));
        std::vector<std::string> seen;
        for (const Problem& p : f.session->problems()) seen.push_back(p.where + ": " + p.message);
        return seen;
    };
    const std::vector<std::string> read = findings(1);
    int nobody = 0;
    for (const std::string& problem : read) nobody += problem.rfind("demo.toml:5:", 0) == 0 && problem.find("'nobody.so'") != std::string::npos;
    EXPECT_EQ(nobody, 1) << testing::PrintToString(read);

    writeFile("demo.toml", "speed = 3\n");
    ASSERT_TRUE(f.session->reloadPlugin(0, "rec.so"));  // has the problems found again
    EXPECT_EQ(findings(2), read);
}

TEST(PreviewReload, TheWatchReloadsTheDemoFileReplacedOnDisk) {
    PreviewFixture f;
    f.start(withLayer({.script = {"rec.so one"}, .plugins = {"rec.so"}}));
    f.session->watch(20);
    replaceFile("data/demo.file", withLayer({.script = {"rec.so two"}, .plugins = {"rec.so"}}).text());
    EXPECT_TRUE(waitFor([&] { return f.play(1)[0].executed == std::vector<std::string>{"two,0,0"}; }));
}

TEST(PreviewReload, AShaderThatAppearsOnDiskIsCheckedAgainInItsOwnFolder) {
    PreviewFixture f;
    writeFile("shaders/keep", "");
    f.start(withLayer({.script = {"shader.so shaders/sky.frag"}, .plugins = {"shader.so"}}), {"shader.so"});
    f.session->watch(20);
    auto problemsNaming = [&](const std::string& file) {
        f.play(1);  // the changes the watch found, and the shaders compiled for the inspection
        int count = 0;
        for (const Problem& p : f.session->problems()) count += p.message.find(file) != std::string::npos;
        return count;
    };
    ASSERT_TRUE(waitFor([&] { return problemsNaming("shaders/sky.frag: cannot read it") == 1; }));
    replaceFile("shaders/sky.frag", "void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n");
    EXPECT_TRUE(waitFor([&] { return problemsNaming("shaders/sky.frag") == 0; }));
}

// The inspection thread waits for the drawing thread to compile; a preview that ends meanwhile
// must answer it, or ending would wait for ever.
TEST(ShaderCompileQueue, ClosingAnswersACompileThatWaits) {
    ShaderCompileQueue queue;
    std::future<ShaderCompile> waiting = std::async(std::launch::async, [&queue] {
        return queue.Compile("data/sky.frag", "void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n");
    });
    ASSERT_TRUE(waitFor([&] { return queue.anyWaiting(); }));
    queue.close();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(waiting.get().unavailable, "the preview is ending");
    EXPECT_EQ(queue.Compile("data/sky.frag", "").unavailable, "the preview is ending") << "and every later one at once";
}

}  // namespace

// A plug-in that describes its lines, here one rebuilt to do so while the preview runs: the
// overlay holds its lines against the description, asked of the module the preview loaded.
namespace {
TEST(PreviewReload, LinesAreHeldAgainstTheDescriptionOfThePlugInLoaded) {
    PreviewFixture f;
    f.start(withLayer({.script = {"plugins/fx.so 12"}, .plugins = {"plugins/fx.so"}}), {"plugins/fx.so"});
    replaceFile("plugins/fx.so", builtPlugin("described_recorder.so"));
    f.session->changed("plugins/fx.so");
    const std::string misfit = "plugins/fx.so's n is 12, expected 1 to 9";
    std::vector<std::string> seen;
    EXPECT_TRUE(waitFor([&] {
        f.play(1);
        seen.clear();
        for (const Problem& p : f.session->problems()) seen.push_back(p.where + ": " + p.message);
        return std::find(seen.begin(), seen.end(), "data/demo.file:15: " + misfit) != seen.end();
    })) << testing::PrintToString(seen);
    EXPECT_EQ(f.play(1)[0].executed, std::vector<std::string>{"12,0,0"});  // sent as written
}
}  // namespace
