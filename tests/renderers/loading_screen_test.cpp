// The loading screen as the player's window shows it: drawn by the demo into a real context set up
// the way the window set-up leaves it (800 x 600, 45-degree perspective, black clear colour), and
// read back as pixels.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/displays/gl_test_window.h"
#include "playback/demo.h"
#include "renderers/gl_state.h"
#include "tests/support/fixtures/recording_sound_library.h"

namespace {

constexpr Rgb kGrey{128, 128, 128};
const Box kTextArea{0, 520, 799, 599};  // below the bar, above nothing else

class LoadingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << gl.error();
        ResizeViewport(800, 600);
        InitGLState();
        // No swap: the frame stays in the back buffer, where the test reads it.
        demo.SetRenderer(DeviceContext{});
        demo.editModel().LoadingText = "PLEASE WAIT";
    }
    // The two text lines exactly as they should look, drawn straight with the renderer.
    Image expectedText(const std::string& percent, Rgb background) {
        glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // text is depth-tested like anything
        demo.renderer()->DrawText(20, 545, demo.model().LoadingText.c_str());
        demo.renderer()->DrawText(20, 560, ("Loading Progress: " + percent + "%").c_str());
        glClearColor(0.5f, 0.5f, 0.5f, 1);  // as the loading screen leaves it
        return gl.capture();
    }
    static bool sameArea(const Image& a, const Image& b, Box area) {
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x)
                if (!(a.at(x, y) == b.at(x, y))) return false;
        return true;
    }
    // Half sizes in pixels of a box of half size h at distance d, through the 45-degree view.
    static double pixelsAcross(double h, double d) { return h * 400 / (d * std::tan(M_PI / 8) * 800 / 600); }
    static double pixelsUp(double h, double d) { return h * 300 / (d * std::tan(M_PI / 8)); }

    RecordingSoundLibrary sound;
    GLTestWindow gl;
    TDemo demo{sound};
};

TEST_F(LoadingScreen, FirstFrameIsBlackLaterOnesGreyWithTextAndPercentAtTheirPlaces) {
    demo.editModel().FileSceneCount = 4;
    const char* percents[] = {"12", "25", "38", "50", "62", "75", "88", "100"};
    for (int step = 1; step <= 8; ++step) {
        demo.DrawLoadingProgress("");
        const Image frame = gl.capture();
        const Rgb background = step == 1 ? kBlack : kGrey;
        EXPECT_EQ(frame.at(2, 2), background) << "step " << step;
        EXPECT_EQ(frame.at(797, 300), background) << "step " << step;
        const Image expected = expectedText(percents[step - 1], background);
        ASSERT_GT(expected.count(kWhite, kTextArea), 0);
        EXPECT_TRUE(sameArea(frame, expected, kTextArea))
            << "step " << step << ": expected 'Loading Progress: " << percents[step - 1] << "%'";
    }
    EXPECT_EQ(demo.loadSteps(), 8);
}

TEST_F(LoadingScreen, PercentRoundsTheExtendedQuotientWithTiesToEven) {
    demo.editModel().FileSceneCount = 20;  // 40 steps
    for (int step = 1; step <= 23; ++step) demo.DrawLoadingProgress("");
    const Image frame = gl.capture();
    EXPECT_TRUE(sameArea(frame, expectedText("58", kGrey), kTextArea)) << "23 of 40";
}

TEST_F(LoadingScreen, BarGrowsFromTheCentreOverItsBlackFrame) {
    demo.editModel().FileSceneCount = 4;
    const double frameHalfWidth = pixelsAcross(1.03, 5.075), frameHalfHeight = pixelsUp(0.23, 5.075);
    const double barHalfHeight = pixelsUp(0.2, 5);
    for (int step = 1; step <= 8; ++step) {
        demo.DrawLoadingProgress("");
        if (step == 1) continue;  // black on black
        const Image frame = gl.capture();
        const double barHalfWidth = pixelsAcross(step / 8.0, 5);
        const Box bar = frame.boundsOf(kWhite, {0, 0, 799, 500});
        ASSERT_FALSE(bar.empty()) << "step " << step;
        EXPECT_NEAR(bar.left, 400 - barHalfWidth, 1.0) << "step " << step;
        EXPECT_NEAR(bar.right + 1, 400 + barHalfWidth, 1.0) << "step " << step;
        EXPECT_NEAR(bar.top, 300 - barHalfHeight, 1.0) << "step " << step;
        EXPECT_NEAR(bar.bottom + 1, 300 + barHalfHeight, 1.0) << "step " << step;
        EXPECT_EQ(frame.count(kWhite, bar), bar.width() * bar.height()) << "a solid bar";

        const Box black = frame.boundsOf(kBlack, {0, 0, 799, 500});
        EXPECT_NEAR(black.left, 400 - frameHalfWidth, 1.0) << "step " << step;
        EXPECT_NEAR(black.right + 1, 400 + frameHalfWidth, 1.0) << "step " << step;
        EXPECT_NEAR(black.top, 300 - frameHalfHeight, 1.0) << "step " << step;
        EXPECT_NEAR(black.bottom + 1, 300 + frameHalfHeight, 1.0) << "step " << step;
        EXPECT_EQ(frame.count(kBlack, black) + frame.count(kWhite, bar), black.width() * black.height())
            << "the frame is black wherever the bar does not cover it";
    }
    // At 100 % the bar leaves a thin black border all round.
    const Image full = gl.capture();
    EXPECT_EQ(full.at(400, static_cast<int>(300 - frameHalfHeight + 1)), kBlack);
    EXPECT_EQ(full.at(static_cast<int>(400 + frameHalfWidth - 1), 300), kBlack);
}

TEST_F(LoadingScreen, NothingIsDrawnWithoutScenes) {
    demo.editModel().FileSceneCount = 0;
    glClear(GL_COLOR_BUFFER_BIT);
    demo.DrawLoadingProgress("Intro");
    EXPECT_EQ(demo.loadSteps(), 0);
    EXPECT_TRUE(gl.capture().boundsOf(kWhite).empty());
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f) << "the clear colour never turned grey";
}

}  // namespace
