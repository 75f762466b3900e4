// The overlay on a real OpenGL context (SDL's offscreen driver): a panel at the bottom with the
// timeline's rows and the time's cursor, drawn over what is there, the state left as found.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/displays/gl_test_window.h"
#include "programs/preview/overlay.h"
#include "programs/preview/text_wrap.h"
#include "tests/preview/preview_fixture.h"
#include "renderers/renderer_gl.h"
#include "tests/support/fixtures/shader_mistakes.h"

namespace {

TEST(PreviewOverlay, DrawsThePanelWithTheTimelineOverTheFrameAndLeavesTheStateAsItFoundIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PreviewFixture f;
    DemoText demo;
    // Scene 1 runs from 0 to 10 s, scene 2 from 7.5 s; the timeline spans the 10 s.
    demo.scenes = {{.blocks = {{0, 1000}}, .layers = {{.script = {"rec.so a"}, .plugins = {"rec.so"}}}},
                   {.blocks = {{750, 1000}}, .layers = {{.script = {"rec.so b"}}}}};
    f.start(demo);
    f.session->setPaused(true);
    f.session->seekTo(5000);

    GLTestWindow gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    TRendererGL renderer(gl.deviceContext());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    DrawOverlay(renderer, *f.session, 60);

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    const Image frame = gl.capture();
    const Rgb blue{0, 0, 255};
    EXPECT_EQ(frame.count(blue, {0, 0, 799, 499}), 800 * 500) << "the frame above the panel is untouched";
    // The rows stand at the bottom, 12 pixels each; the timeline runs from x 130 to 790.
    const int sceneOneRow = 600 - 26, sceneTwoRow = 600 - 14;
    auto gold = [](Rgb c) { return c.r > 180 && c.g > 120 && c.b < 110; };  // a block active now
    auto grey = [](Rgb c) { return c.r > 100 && c.r < 170 && c.b > 100; };   // a block not active
    EXPECT_TRUE(gold(frame.at(300, sceneOneRow))) << frame.at(300, sceneOneRow);
    EXPECT_TRUE(grey(frame.at(700, sceneTwoRow))) << frame.at(700, sceneTwoRow);
    EXPECT_FALSE(grey(frame.at(300, sceneTwoRow)) || gold(frame.at(300, sceneTwoRow))) << "scene 2 starts at 7.5 s";
    EXPECT_EQ(frame.at(460, sceneTwoRow), kWhite) << "the time's cursor at 5 s";
    EXPECT_GT(frame.count(kWhite, {0, 540, 300, 560}), 50) << "the status line";
}

TEST(PreviewOverlay, ListsTheShaderMistakesAndTheHiddenBlockAsTheInspectorDoes) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GLTestWindow gl;  // the context the shaders compile on, current before the first frame
    ASSERT_TRUE(gl.ok()) << gl.error();
    PreviewFixture f;
    const ShaderMistakes mistakes = WriteShaderMistakes();
    f.start(mistakes.demo, {"shader.so"});
    f.session->key(preview_keys::kTab, false);

    // The inspection runs on a thread of its own; its shaders are compiled before each frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (f.session->problems().size() < mistakes.expected.size() && std::chrono::steady_clock::now() < deadline) {
        f.session->beforeFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::vector<Problem>& problems = f.session->problems();
    std::string seen;
    for (const Problem& p : problems) seen += "\n  " + p.where + ": " + p.message;
    ASSERT_EQ(problems.size(), mistakes.expected.size()) << seen;
    for (size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].where, mistakes.expected[i].where) << seen;
        EXPECT_NE(problems[i].message.find(mistakes.expected[i].messageHas), std::string::npos) << seen;
    }

    TRendererGL renderer(gl.deviceContext());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawOverlay(renderer, *f.session, 60);
    const Image frame = gl.capture();
    // Two scene rows of 12 pixels, then one line of 14 pixels per line of the problems at the
    // panel's bottom: each problem whole, wrapped where it is longer than the window is wide.
    int lines = 0;
    for (const Problem& p : problems) lines += static_cast<int>(WrapText(p.where + ": " + p.message, 110).size());
    ASSERT_GT(lines, 4) << "a compiler's message is longer than a line";
    ASSERT_LE(lines, 8) << "all of them fit";
    const int firstLine = 600 - 4 - 14 * lines;
    for (int i = 0; i < lines; ++i)
        EXPECT_GT(frame.count(kWhite, {6, firstLine + 14 * i, 790, firstLine + 14 * i + 11}), 5) << "problem line " << i;
    // The panel grows by exactly those lines: status, rows and problems.
    const Rgb blue{0, 0, 255};
    const int panelTop = 600 - (6 + 14 + 4 + 24 + 4 + 14 * lines + 4);
    EXPECT_EQ(frame.count(blue, {0, 0, 799, panelTop - 1}), 800 * panelTop);
    EXPECT_EQ(frame.count(blue, {0, panelTop, 799, 599}), 0);
}

// With a tempo, the bars and beats stand under the blocks where the tempo puts them, bars the
// brighter, each bar's number in a strip above the scenes.
TEST(PreviewOverlay, BarAndBeatLinesStandWhereTheTempoPutsThem) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PreviewFixture f;
    DemoText demo;
    // Scene 2 starts at 7.5 s, so its row is empty before: the lines show there.
    demo.scenes = {{.blocks = {{0, 1000}}, .layers = {{.script = {"rec.so a"}, .plugins = {"rec.so"}}}},
                   {.blocks = {{750, 1000}}, .layers = {{.script = {"rec.so b"}}}}};
    f.start(demo);
    f.session->setSourceTempo({.bpm = 120, .module = {}});  // a beat of 0.5 s, a bar of 2 s
    f.session->setPaused(true);
    f.session->seekTo(9000);

    GLTestWindow gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    TRendererGL renderer(gl.deviceContext());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawOverlay(renderer, *f.session, 60);
    const Image frame = gl.capture();

    // The timeline runs from x 130 to 790 over 10 s: 66 pixels a second.
    const int sceneTwoRow = 600 - 14;
    auto light = [&](int x) { const Rgb c = frame.at(x, sceneTwoRow); return c.r + c.g + c.b; };
    const int empty = light(180);
    for (const int bar : {130 + 132, 130 + 264}) EXPECT_GT(light(bar), light(bar - 33) + 40) << "bar at x " << bar << " over the beat before";
    for (const int beat : {130 + 33, 130 + 99, 130 + 165}) EXPECT_GT(light(beat), empty + 40) << "beat at x " << beat;
    EXPECT_LT(light(181), empty + 10) << "nothing between the lines";
    // The strip of bar numbers: 14 pixels between the status line and the rows; "2" right of
    // the line at 2 s.
    const int stripTop = 600 - 4 - 24 - 14;
    EXPECT_GT(frame.count(kWhite, {263, stripTop, 272, stripTop + 13}), 3) << "bar 2's number";
    EXPECT_EQ(frame.count(kWhite, {200, stripTop, 255, stripTop + 13}), 0) << "no number between bars";
    // The position beside the time on the status line.
    const int statusTop = stripTop - 4 - 14;
    EXPECT_GT(frame.count(kWhite, {100, statusTop, 400, statusTop + 13}), 50) << "9.00 s   bar 5 beat 3";
}

// After a crash, the report stands in the red band at the top, one line of it per text line,
// whether or not the overlay is shown.
TEST(PreviewOverlay, TheRedBandHoldsTheCrashReportLineByLine) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PreviewFixture f;
    DemoText demo;
    demo.scenes = {{.blocks = {{0, 1000}}, .layers = {{.script = {"rec.so a"}, .plugins = {"rec.so"}}}}};
    f.start(demo);
    f.session->restore(1000, {"plug-in 'crasher' crashed in ExecuteDLL", "  scene 0, layer 0, demo time 1000 ms, script line at demo.toml:4:26",
                              "its lines are left out until its file changes"}, {});

    GLTestWindow gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    TRendererGL renderer(gl.deviceContext());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawReloadErrors(renderer, *f.session);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const Image frame = gl.capture();
    auto red = [](Rgb c) { return c.r > 80 && c.g < 30 && c.b < 60; };
    const int bandBottom = 8 + 14 * 3;  // a line of 14 pixels each
    EXPECT_TRUE(red(frame.at(795, bandBottom - 2))) << frame.at(795, bandBottom - 2);
    EXPECT_EQ(frame.at(795, bandBottom + 2), (Rgb{0, 0, 255})) << "the band ends below the third line";
    for (int line = 0; line < 3; ++line)
        EXPECT_GT(frame.count(kWhite, {0, 14 * line + 3, 799, 14 * line + 16}), 30) << "text on line " << line;
}

// A message longer than the window is wrapped onto the lines below, its end shown, not cut off.
TEST(PreviewOverlay, TheRedBandWrapsALongMessage) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PreviewFixture f;
    DemoText demo;
    demo.scenes = {{.blocks = {{0, 1000}}, .layers = {{.script = {"rec.so a"}, .plugins = {"rec.so"}}}}};
    f.start(demo);
    std::string message = "data/sky.frag:12: error:";
    while (message.size() < 200) message += " undeclared identifier";
    f.session->restore(1000, {message}, {});

    GLTestWindow gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    TRendererGL renderer(gl.deviceContext());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawReloadErrors(renderer, *f.session);
    const Image frame = gl.capture();
    auto red = [](Rgb c) { return c.r > 80 && c.g < 30 && c.b < 60; };
    const int bandBottom = 8 + 14 * 2;  // two lines of 14 pixels
    EXPECT_TRUE(red(frame.at(795, bandBottom - 2))) << frame.at(795, bandBottom - 2);
    EXPECT_EQ(frame.at(795, bandBottom + 2), (Rgb{0, 0, 255})) << "the band ends below the second line";
    EXPECT_GT(frame.count(kWhite, {0, 14 + 3, 799, 14 + 16}), 30) << "the message goes on on the second line";
}

}  // namespace
