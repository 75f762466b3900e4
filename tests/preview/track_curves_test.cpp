// The controller tracks over the overlay's timeline: a row above the panel with the track's
// curve on the timeline's axis and a dot at its value now.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/displays/gl_test_window.h"
#include "programs/preview/overlay.h"
#include "tests/preview/preview_fixture.h"
#include "renderers/renderer_gl.h"

namespace {

TEST(PreviewTrackCurves, EachTrackIsACurveOverTheTimelineWithItsValueNow) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PreviewFixture f;
    // glow rises from 0 to 1 over the demo's 10 s; the timeline spans them.
    writeFile("data/controllers.txt", "track glow\n  0s 0\n  10s 1\n");
    DemoText demo;
    demo.scenes = {{.blocks = {{0, 1000}}, .layers = {{.script = {"rec.so a"}, .plugins = {"rec.so"}}}}};
    f.start(demo);
    f.session->setPaused(true);
    f.session->seekTo(5000);

    GLTestWindow gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    TRendererGL renderer(gl.deviceContext());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawOverlay(renderer, *f.session, 60);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const Image frame = gl.capture();
    // The panel of one scene starts at y 556; the track's row stands above it, its curve from
    // y 553 (the value 0) to 537 (1), on the axis from x 130 (0 s) to 790 (10 s).
    const Rgb blue{0, 0, 255};
    EXPECT_EQ(frame.count(blue, {0, 0, 799, 530}), 800 * 531) << "nothing above the track's row";
    auto curve = [](Rgb c) { return c.b > 200 && c.g > 150 && c.r > 80 && c.r < 160; };
    auto curveAt = [&](int x) {
        for (int y = 534; y < 556; ++y)
            if (curve(frame.at(x, y))) return y;
        return -1;
    };
    EXPECT_NEAR(curveAt(200), 553 - 16.0 * 70 / 660, 1.5) << "low at the start";
    EXPECT_NEAR(curveAt(700), 553 - 16.0 * 570 / 660, 1.5) << "high near the end";
    EXPECT_EQ(frame.at(460, 545), kWhite) << "the dot: 0.5 at 5 s";
    EXPECT_GT(frame.count(kWhite, {0, 536, 120, 554}), 20) << "the name and value at the left";
}

}  // namespace
