// loading_screen.h: the loading screen: one complete frame per step, with the demo's loading
// text, the percentage and a progress bar, white on a black frame over a grey background.
//
//     LoadingProgress p = ComputeLoadingProgress(23, 20);  // step 23 of 2 x 20
//     p.percent       // 58, shown as "Loading Progress: 58%"
//     p.barHalfWidth  // 0.575f, the bar's half width (1 when full)
//     DrawLoadingScreen(renderer, "Please wait", p);      // draws and presents the frame
//
// A full load makes two steps per scene of the demo file (TDemo::DrawLoadingProgress counts them).
#pragma once

#include <cstdint>
#include <string>

class TRendererGL;

struct LoadingProgress {
    int64_t percent = 0;      // steps against twice the scene count, a whole percentage
    float barHalfWidth = 0;   // the same fraction, as the bar's half width
};

// sceneCount must be 1 or more. The quotient and the percentage are those of a floating-point
// unit with a 64-bit significand, each result rounded to nearest; the percentage then goes to
// the nearest whole number, ties to the even one. The same on every processor, whatever
// precision or rounding mode a plug-in has left in the floating-point unit.
LoadingProgress ComputeLoadingProgress(int32_t steps, int32_t sceneCount);

// Draws the frame and presents it; leaves the clear colour grey for the next frame.
void DrawLoadingScreen(TRendererGL& renderer, const std::string& loadingText, const LoadingProgress& progress);
