#include "renderers/loading_screen.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(LoadingProgress, NegativeStepsMirrorPositiveOnes) {
    EXPECT_EQ(ComputeLoadingProgress(-23, 20).percent, -58);
    EXPECT_EQ(ComputeLoadingProgress(-1, 3).barHalfWidth, -1.0f / 6.0f);
    EXPECT_EQ(ComputeLoadingProgress(0, 3).percent, 0);
}

#if defined(__x86_64__) || defined(__i386__)
// The figures are those of the x87 unit at its default extended precision and rounding to
// nearest; here that unit is at hand to compare with, step by step, for every demo of up to
// 2,000 scenes and a few huge ones.
TEST(LoadingProgress, EqualsTheX87UnitsExtendedPrecisionArithmetic) {
    auto x87 = [](int32_t steps, int32_t scenes) {
        volatile long double quotient = static_cast<long double>(steps) / (2.0L * scenes);
        volatile long double product = quotient * 100.0L;
        return LoadingProgress{static_cast<int64_t>(std::nearbyint(product)), static_cast<float>(quotient)};
    };
    std::vector<int32_t> sceneCounts;
    for (int32_t scenes = 1; scenes <= 2000; ++scenes) sceneCounts.push_back(scenes);
    for (int32_t scenes : {65535, 1000003, INT32_MAX / 2, INT32_MAX}) sceneCounts.push_back(scenes);
    int mismatches = 0;
    for (int32_t scenes : sceneCounts) {
        const int32_t last = scenes > 2000 ? 4000 : 2 * scenes;
        for (int32_t step = 1; step <= last; ++step) {
            const LoadingProgress want = x87(step, scenes);
            const LoadingProgress got = ComputeLoadingProgress(step, scenes);
            if ((got.percent != want.percent || got.barHalfWidth != want.barHalfWidth) && ++mismatches <= 5)
                ADD_FAILURE() << step << " of " << scenes << ": " << got.percent << "% and " << got.barHalfWidth
                              << ", the x87 unit gives " << want.percent << "% and " << want.barHalfWidth;
        }
    }
    EXPECT_EQ(mismatches, 0);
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
#endif

}  // namespace
