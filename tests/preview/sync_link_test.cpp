// The preview linked to a sync editor of the test's own on 127.0.0.1: the greeting, the tracks
// asked for, keys reaching what the plug-ins read, the editor's cursor and pause, the rows sent
// back, saving, and a link that breaks and comes back. Every wait is on a condition, frame after
// frame; the link's retries run on the fixture's stepped wall tick.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "demo_source/sync_rows.h"
#include "programs/preview/sync_link.h"
#include "programs/preview/sync_play.h"
#include "tests/preview/preview_fixture.h"
#include "tests/preview/sync_editor.h"
#include "vantor2_controllers.h"

namespace {

constexpr SyncTiming kTiming{.bpm = 120, .rowsPerBeat = 8};  // a row is 62.5 ms

DemoText glowDemo() {
    DemoText demo;
    demo.scenes = {{.blocks = {{0, 100000}}, .layers = {{.script = {"rec.so a @glow, @spin"}, .plugins = {"rec.so"}}}}};
    return demo;
}

// The value a plug-in reads now from data/controllers.txt, as the SDK reads it.
std::optional<double> valueRead(const char* track, double ms) {
    vantor2_controllers* set = vantor2_controllers_create();
    vantor2_controllers_set_report(set, [](void*, int, const char*) {}, nullptr);
    vantor2_controllers_read(set, "data/controllers.txt");
    std::optional<double> value;
    for (int t = 0; t < vantor2_controllers_count(set); ++t)
        if (std::string(vantor2_controllers_name(set, t)) == track) value = vantor2_track_value(vantor2_controllers_track(set, track), ms);
    vantor2_controllers_destroy(set);
    return value;
}

bool assigned(const FrameSeen& frame) {
    for (const PluginCall& call : frame.calls)
        if (call.entry == "AssignController") return true;
    return false;
}

struct Linked {
    PreviewFixture f;
    std::unique_ptr<SyncEditor> own = std::make_unique<SyncEditor>();
    SyncEditor& editor() { return *own; }
    std::vector<FrameSeen> frames;  // every frame played, in order

    explicit Linked(const std::string& controllers = "track glow\n  0s 0\n") {
        if (!controllers.empty()) writeFile("data/controllers.txt", controllers);
    }
    void start(const DemoText& demo = glowDemo()) {
        f.start(demo);
        link();
    }
    void link() {
        f.session->linkSync({.port = editor().port(), .now = tickOf(f.wall),
                             .say = [this](const std::string& line) { f.said.push_back(line); }},
                            kTiming);
    }
    FrameSeen frame() {
        frames.push_back(f.play(1)[0]);
        if (own) {
            editor().accept();
            editor().read();
        }
        return frames.back();
    }
    // Frames until `done`, for as long as a loaded machine may need; the frames it took.
    int until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int count = 0; std::chrono::steady_clock::now() < deadline; ++count) {
            if (done()) return count;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the condition never came";
        return -1;
    }
    // Connected, greeted, and every track asked for.
    void greet(const std::vector<std::string>& tracks) {
        std::string asked;
        for (const std::string& name : tracks) asked += SyncEditor::getTrack(name);
        ASSERT_GE(until([&] { return editor().heard() == "hello, synctracker!"; }), 0) << "heard: " << editor().heard();
        editor().take();
        editor().send(SyncEditor::greeting());
        ASSERT_GE(until([&] { return editor().heard().size() >= asked.size(); }), 0);
        // The rows the demo plays may follow at once.
        EXPECT_EQ(editor().take(asked.size()).substr(0, asked.size()), asked);
    }
    // Sends `messages` messages, waits for the preview to read them all, and tells whether the
    // frame whose poll read the last of them handed the plug-ins the tracks again.
    bool reachesPluginsInTheFrameThatReadIt(const std::string& bytes, uint64_t messages = 1) {
        const SyncLink& link = f.session->sync()->link();
        const uint64_t heard = link.messagesHeard() + messages;
        editor().send(bytes);
        if (until([&] { return link.messagesHeard() >= heard; }) < 0) return false;
        return assigned(frames.back());
    }
};

TEST(SyncLink, GreetsAndAsksForTheFilesTracksThenTheOnesTheLinesNameThenThePluginsRead) {
    Linked l("track spin\n  0s 1\ntrack base\n  0s 0\n");
    // A plug-in that says it reads "glow" and "plasma.*": the pattern names no track to ask for.
    installTestPlugin("described.so", "fx.so");
    DemoText demo;
    demo.scenes = {{.blocks = {{0, 100000}}, .layers = {{.script = {"rec.so a @pulse, @spin", "fx.so 3"}, .plugins = {"rec.so", "fx.so"}}}}};
    l.start(demo);
    // The file's tracks in its order, then each line's @name the file lacks, then the plug-ins'.
    l.greet({"spin", "base", "pulse", "glow"});
    EXPECT_TRUE(l.f.session->sync()->link().linked());
}

TEST(SyncLink, KeysAndDeletionsReachWhatThePluginsReadByTheNextFrame) {
    Linked l;
    l.start();
    l.greet({"glow", "spin"});
    // Two keys in one message burst: glow from 0.5 at row 16 (1 s), linear to 2 at row 32 (2 s).
    EXPECT_TRUE(l.reachesPluginsInTheFrameThatReadIt(SyncEditor::setKey(0, 16, 0.5f, 1) + SyncEditor::setKey(0, 32, 2.0f, 0), 2));
    EXPECT_EQ(valueRead("glow", 1000), 0.5);
    EXPECT_EQ(valueRead("glow", 1500), 1.25);
    EXPECT_EQ(valueRead("glow", 0), 0.5) << "the editor's keys alone: the demo's key at 0 s is gone";
    // A track the demo file lacks, with a value an editor's float holds inexactly.
    EXPECT_TRUE(l.reachesPluginsInTheFrameThatReadIt(SyncEditor::setKey(1, 0, 0.1f, 0)));
    EXPECT_EQ(valueRead("spin", 0), 0.1);
    // A deletion; then the track's last key gone, and the demo's own keys play again.
    EXPECT_TRUE(l.reachesPluginsInTheFrameThatReadIt(SyncEditor::deleteKey(0, 32)));
    EXPECT_EQ(valueRead("glow", 3000), 0.5);
    EXPECT_TRUE(l.reachesPluginsInTheFrameThatReadIt(SyncEditor::deleteKey(0, 16)));
    EXPECT_EQ(valueRead("glow", 3000), 0.0);
    EXPECT_EQ(readFile("data/controllers.txt").find("spin") != std::string::npos, true);
}

TEST(SyncLink, FollowsTheEditorsRowAndPauseAndSendsTheRowWhilePlaying) {
    Linked l;
    l.start();
    l.greet({"glow", "spin"});
    // Paused by the editor, then moved to row 40 (2.5 s): the frames stand there.
    l.editor().send(SyncEditor::pause(true) + SyncEditor::setRow(40));
    l.until([&] { return l.f.session->paused() && l.frames.back().time == 2500; });
    EXPECT_EQ(l.frame().time, 2500);
    EXPECT_EQ(l.editor().take(), "") << "no row goes back while paused, nor the editor's own";
    // Played again: a frame is 100 ms on and a row 62.5 ms, so each frame plays a new row, which
    // goes to the editor before that frame.
    l.editor().send(SyncEditor::pause(false));
    l.until([&] { return !l.f.session->paused(); });
    l.editor().take();
    for (int i = 0; i < 3; ++i) {
        const FrameSeen seen = l.frame();
        EXPECT_EQ(l.editor().take(5), SyncEditor::setRow(static_cast<uint32_t>(SyncRowAt(seen.time, kTiming)))) << seen.time;
    }
}

TEST(SyncLink, AMalformedMessageEndsTheLinkWithOneLineAndTheLinkComesBack) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* said;
    };
    const Case cases[] = {
        {"an unknown command", std::string(1, '\x09'), "expected a command from 0 to 5 other than 2, found 9"},
        {"a track never asked for", SyncEditor::setKey(7, 0, 1.0f, 0), "expected a track below 2, found 7"},
        {"a kind past ramp", SyncEditor::setKey(0, 0, 1.0f, 4), "expected a key kind from 0 to 3, found 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Linked l;
        l.start();
        l.greet({"glow", "spin"});
        l.f.said.clear();
        l.editor().send(c.bytes);
        ASSERT_GE(l.until([&] { return !l.editor().read(); }), 0) << "the preview closes the connection";
        ASSERT_EQ(l.f.said.size(), 1u);
        EXPECT_NE(l.f.said[0].find(c.said), std::string::npos) << l.f.said[0];
        EXPECT_EQ(l.f.said[0].find('\n'), std::string::npos);
        // The demo plays on, and a second later on its tick the link is tried again.
        const int32_t before = l.frame().time;
        EXPECT_GT(l.frame().time, before);
        l.editor().hangUp();
        l.greet({"glow", "spin"});
    }
}

TEST(SyncLink, AWrongGreetingEndsTheLink) {
    Linked l;
    l.start();
    l.until([&] { return l.editor().heard() == "hello, synctracker!"; });
    l.editor().send("hello, world!");
    ASSERT_GE(l.until([&] { return !l.editor().read(); }), 0);
    ASSERT_EQ(l.f.said.size(), 1u);
    EXPECT_NE(l.f.said[0].find("answered 'hello, world!', expected 'hello, demo!'"), std::string::npos) << l.f.said[0];
}

TEST(SyncLink, AnEditorThatRestartsIsLinkedAgainAndItsKeysPlay) {
    Linked l;
    l.start();
    l.greet({"glow", "spin"});
    EXPECT_TRUE(l.reachesPluginsInTheFrameThatReadIt(SyncEditor::setKey(0, 16, 3.0f, 0)));
    const uint16_t port = l.editor().port();
    // The editor goes away altogether: the preview says so once and plays on.
    l.own.reset();
    l.own = std::make_unique<SyncEditor>(port);
    EXPECT_EQ(valueRead("glow", 1000), 3.0) << "the keys play on while the editor is away";
    l.f.said.clear();
    const int32_t before = l.frame().time;
    EXPECT_GT(l.frame().time, before);
    // The editor is back on the same port: the preview finds it, greets it and asks again.
    l.greet({"glow", "spin"});
    EXPECT_EQ(valueRead("glow", 1000), 0.0) << "a new editor's keys are the ones it sends";
    ASSERT_EQ(l.f.said.size(), 2u);
    EXPECT_NE(l.f.said[0].find("went away"), std::string::npos) << l.f.said[0];
    EXPECT_NE(l.f.said[1].find("linked to the sync editor at 127.0.0.1:"), std::string::npos) << l.f.said[1];
    EXPECT_TRUE(l.reachesPluginsInTheFrameThatReadIt(SyncEditor::setKey(0, 16, 4.0f, 0)));
    EXPECT_EQ(valueRead("glow", 1000), 4.0);
}

TEST(SyncLink, NoEditorNeverStopsTheDemo) {
    Linked l;
    const uint16_t port = l.editor().port();
    l.own.reset();  // nothing listens there now
    l.f.start(glowDemo());
    l.f.session->linkSync({.port = port, .now = tickOf(l.f.wall)}, kTiming);
    const std::vector<FrameSeen> seen = l.f.play(30);  // three retries on the stepped tick
    EXPECT_EQ(seen.back().time - seen.front().time, 2900);
    EXPECT_FALSE(l.f.session->sync()->link().linked());
}

TEST(SyncLink, SaveWritesTheEditorsTracksIntoTheSourceKeepingItsOtherLines) {
    Linked l("");
    l.f.sessionFile = "demo.toml";
    const std::string head = "# the demo\nbpm = 120\n\n[[scenes]]\nblocks = [{from = \"0s\", to = \"100s\"}]\n"
                             "[[scenes.layers]]\nlines = [\"rec.so a @glow\"]\n\n";
    const std::string kept = "[[track]]  # left alone\nname = \"fade\"\nkeys = [[\"0s\", 1.0]]\n";
    writeFile("demo.toml", head + "[[track]]\nname = \"glow\"\nkeys = [  # a comment ] with a bracket\n  [\"0s\", 0.0],\n]\n\n" + kept);
    writeFile("data/controllers.txt", "track glow\n  0s 0\ntrack fade\n  0s 1\n");
    l.start();
    l.greet({"glow", "fade"});
    EXPECT_TRUE(l.reachesPluginsInTheFrameThatReadIt(SyncEditor::setKey(0, 16, 0.5f, 2) + SyncEditor::setKey(0, 24, 1.0f, 1), 2));
    l.editor().send(SyncEditor::saveTracks());
    l.until([&] { return readFile("demo.toml").find("1.5s") != std::string::npos; });
    EXPECT_EQ(readFile("demo.toml"), head + "[[track]]\nname = \"glow\"\nkeys = [\n  [\"1s\", 0.5, \"smooth\"],\n  [\"1.5s\", 1.0],\n]\n\n" + kept);
}

TEST(SyncLink, SaveUnderADemoFileLeavesTheKeysInTheControllerFile) {
    Linked l;
    l.start();
    l.greet({"glow", "spin"});
    EXPECT_TRUE(l.reachesPluginsInTheFrameThatReadIt(SyncEditor::setKey(1, 8, 2.0f, 0)));
    l.editor().send(SyncEditor::saveTracks());
    l.until([&] { return !l.f.said.empty() && l.f.said.back().find("data/controllers.txt") != std::string::npos; });
    EXPECT_EQ(readFile("data/controllers.txt"),
              "# Controller tracks: time, value, and how the value goes on to the next key.\n"
              "track glow\n  0s        0        linear\n"
              "track spin\n  0.5s      2        step\n");
}

TEST(SyncLink, AddressesAsTheCommandLineGivesThem) {
    struct Case {
        const char* text;
        bool good;
        const char* host;
        uint16_t port;
    };
    const Case cases[] = {
        {"1338", true, "127.0.0.1", 1338},  {"localhost:9000", true, "localhost", 9000},
        {"[::1]:7", true, "::1", 7},        {"0", false, "", 0},
        {"host:", false, "", 0},            {"65536", false, "", 0},
        {"12ab", false, "", 0},             {":80", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string host = "127.0.0.1", problem;
        uint16_t port = 0;
        EXPECT_EQ(ParseSyncAddress(c.text, host, port, problem), c.good);
        if (c.good) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        } else {
            EXPECT_NE(problem.find("--sync takes [HOST:]PORT"), std::string::npos);
        }
    }
}

}  // namespace

namespace {

// data/controllers.txt edited by hand while linked: its tracks are the demo's own from then on,
// and the tracks the editor holds keys of stay the editor's.
TEST(SyncLink, AControllerFileEditedWhileLinkedKeepsTheEditorsTracksInFront) {
    Linked l("track glow\n  0s 0\ntrack fade\n  0s 1\n");
    l.start();
    l.greet({"glow", "fade", "spin"});
    EXPECT_TRUE(l.reachesPluginsInTheFrameThatReadIt(SyncEditor::setKey(0, 16, 0.5f, 0)));
    writeFile("data/controllers.txt", "track glow\n  0s 7\ntrack fade\n  0s 2\n");
    l.f.session->changed("data/controllers.txt");
    EXPECT_EQ(valueRead("glow", 1000), 0.5);
    EXPECT_EQ(valueRead("fade", 1000), 2.0);
}

}  // namespace
