// Controller tracks under the preview: a changed data/controllers.txt reaches every plug-in again
// through AssignController before the next frame; a source's tracks are written there first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/preview/preview_fixture.h"

namespace {

using Calls = std::vector<PluginCall>;

DemoText twoPlugins() {
    DemoText demo;
    demo.scenes = {{.blocks = {{0, 1000}}, .layers = {{.script = {"rec.so a", "fx.so b"}, .plugins = {"rec.so", "fx.so"}}}}};
    return demo;
}

void replaceFile(const std::string& path, const std::string& content) {
    writeFile(path + ".new", content);
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
}

Calls assigned(const FrameSeen& frame) {
    Calls calls;
    for (const PluginCall& call : frame.calls)
        if (call.entry == "AssignController") calls.push_back(call);
    return calls;
}

const Calls kBothAgain = {{"rec.so", "AssignController", "data/controllers.txt"},
                          {"fx.so", "AssignController", "data/controllers.txt"}};

TEST(PreviewControllers, AChangedFileReachesEveryPluginBeforeTheNextFrame) {
    PreviewFixture f;
    writeFile("data/controllers.txt", "track glow\n  0s 0\n");
    f.start(twoPlugins(), {"rec.so", "fx.so"});
    EXPECT_EQ(assigned(f.play(1)[0]), Calls{}) << "nothing changed yet";

    // What the watch reports, handled as beforeFrame handles it: the calls go out at once.
    replaceFile("data/controllers.txt", "track glow\n  0s 2\n");
    clearPluginCalls();
    f.session->changed("data/controllers.txt");
    EXPECT_EQ(readPluginCalls(), kBothAgain);
    // The same text again (the file written anew, nothing in it changed) is not sent again.
    replaceFile("data/controllers.txt", "track glow\n  0s 2\n");
    clearPluginCalls();
    f.session->changed("data/controllers.txt");
    EXPECT_EQ(readPluginCalls(), Calls{});
    // A file that went away is a change too: the plug-ins then read no tracks.
    std::remove("data/controllers.txt");
    f.session->changed("data/controllers.txt");
    EXPECT_EQ(readPluginCalls(), kBothAgain);
}

// Waits on the state of the frames, for as long as a loaded machine may need.
bool framesUntil(PreviewFixture& f, const std::function<bool(const FrameSeen&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done(f.play(1)[0])) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(PreviewControllers, TheWatchNoticesTheFileAndAFrameBringsItToThePlugins) {
    PreviewFixture f;
    writeFile("data/controllers.txt", "track glow\n  0s 0\n");
    f.start(twoPlugins(), {"rec.so", "fx.so"});
    f.session->watch(20);
    replaceFile("data/controllers.txt", "track glow\n  0s 1\n");
    Calls seen;
    EXPECT_TRUE(framesUntil(f, [&](const FrameSeen& frame) {
        seen = assigned(frame);
        return !seen.empty();
    }));
    EXPECT_EQ(seen, kBothAgain);
    EXPECT_EQ(assigned(f.play(1)[0]), Calls{}) << "once per change";
}

// Under a demo source, the source's tracks are the file: changing them writes it and sends it.
TEST(PreviewControllers, ASourcesTracksAreWrittenAndSentWhenTheSourceChanges) {
    PreviewFixture f;
    f.sessionFile = "demo.toml";
    const std::string scenes = R"([[scenes]]
blocks = [{from = "0s", to = "10s"}]
[[scenes.layers]]
lines = ["rec.so a", "fx.so b"]
)";
    writeFile("demo.toml", scenes + "[[track]]\nname = \"glow\"\nkeys = [[\"0s\", 0.0]]\n");
    f.start(twoPlugins(), {"rec.so", "fx.so"});
    replaceFile("demo.toml", scenes + "[[track]]\nname = \"glow\"\nkeys = [[\"0s\", 0.5, \"step\"], [\"2s\", 1.0]]\n");
    clearPluginCalls();
    f.session->reloadDemo();
    EXPECT_EQ(readFile("data/controllers.txt"),
              "# Controller tracks: time, value, and how the value goes on to the next key.\n"
              "track glow\n"
              "  0s        0.5      step\n"
              "  2s        1        linear\n");
    Calls calls;
    for (const PluginCall& call : readPluginCalls())
        if (call.entry == "AssignController") calls.push_back(call);
    EXPECT_EQ(calls, kBothAgain);
    // The file the preview wrote, reported by the watch afterwards, holds nothing new.
    clearPluginCalls();
    f.session->changed("data/controllers.txt");
    EXPECT_EQ(readPluginCalls(), Calls{});
}

}  // namespace
