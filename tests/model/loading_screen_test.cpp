#include "model/loading_screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int64_t> percentages(int32_t scenes) {
    std::vector<int64_t> out;
    for (int32_t step = 1; step <= 2 * scenes; ++step) out.push_back(ComputeLoadingProgress(step, scenes).percent);
    return out;
}

TEST(LoadingProgress, TwoStepsPerSceneCountUpToAHundredWithTiesToEven) {
    EXPECT_EQ(percentages(1), (std::vector<int64_t>{50, 100}));
    EXPECT_EQ(percentages(3), (std::vector<int64_t>{17, 33, 50, 67, 83, 100}));
    EXPECT_EQ(percentages(4), (std::vector<int64_t>{12, 25, 38, 50, 62, 75, 88, 100}));
}

TEST(LoadingProgress, TheQuotientIsRoundedToExtendedPrecisionBeforeItIsMultiplied) {
    // Exact ratios would give 57.5 -> 58 and 29.5 -> 30; in double precision 23 of 40 gives 57.
    EXPECT_EQ(ComputeLoadingProgress(23, 20).percent, 58);
    EXPECT_EQ(ComputeLoadingProgress(59, 100).percent, 29);
}

TEST(LoadingProgress, TheBarsHalfWidthIsTheFractionInSinglePrecision) {
    EXPECT_EQ(ComputeLoadingProgress(1, 3).barHalfWidth, 1.0f / 6.0f);
    EXPECT_EQ(ComputeLoadingProgress(6, 3).barHalfWidth, 1.0f);
    EXPECT_EQ(ComputeLoadingProgress(23, 20).barHalfWidth, 0.575f);
}

// A plug-in may leave the x87 unit at double precision and rounding upwards; the percentage
// must not follow it, and the unit must be left as the plug-in set it.
TEST(LoadingProgress, IgnoresAndKeepsWhateverControlWordAPluginLeft) {
    uint16_t original;
    asm volatile("fnstcw %0" : "=m"(original));
    const uint16_t doubleUpward = static_cast<uint16_t>((original & ~0x0F00) | 0x0200 | 0x0800);
    asm volatile("fldcw %0" : : "m"(doubleUpward));
    const int64_t a = ComputeLoadingProgress(23, 20).percent;
    const int64_t b = ComputeLoadingProgress(59, 100).percent;
    const int64_t c = ComputeLoadingProgress(1, 4).percent;
    uint16_t after;
    asm volatile("fnstcw %0" : "=m"(after));
    asm volatile("fldcw %0" : : "m"(original));
    EXPECT_EQ(a, 58);
    EXPECT_EQ(b, 29);
    EXPECT_EQ(c, 12);
    EXPECT_EQ(after, doubleUpward);
}

}  // namespace
