/*
 * Pins the frame-rate arithmetic at the edge of 32 bits, and the exact text of the window title
 * and the rate line, with zero and negative numbers among the inputs.
 */
#include <gtest/gtest.h>

#include "playback/window/frame_rate.h"

namespace {

TEST(FrameRate, IsTwiceTheCountWithThe32BitProductWrapping) {
    struct Case { int32_t frames, fps; };
    // One frame more turns the sign: 2147484 * 1000 passes 2147483647 and wraps.
    const Case cases[] = {
        {0, 0}, {1, 2}, {30, 60}, {-3, -6},
        {2147483, 4294966},            // product 2147483000 still fits
        {2147484, -4294967},           // product wraps to -2147483296; -4294966.592 rounds to -4294967
    };
    for (const Case& c : cases) EXPECT_EQ(FrameRate(c.frames), c.fps) << c.frames << " frames";
}

TEST(FrameRate, TitleAndLineArePlainDecimal) {
    EXPECT_EQ(FrameRateTitle(60, 950), "Vantor2 Player   [60 FPS] Time: 950");
    EXPECT_EQ(FrameRateTitle(0, -12), "Vantor2 Player   [0 FPS] Time: -12");
    EXPECT_EQ(FrameRateLine(0), "FPS: 0");
    EXPECT_EQ(FrameRateLine(120), "FPS: 120");
    EXPECT_STREQ(kInitialTitle, "Vantor2 Player ");
}

}  // namespace
