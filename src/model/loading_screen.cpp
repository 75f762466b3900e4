// The loading screen: one complete frame per step, with the demo's loading text, the
// percentage and a progress bar, white on a black frame over a grey background.
#include "model/loading_screen.h"

#include <GL/gl.h>
#include <cfenv>
#include <cmath>
#include <string>

#include "model/demo.h"

LoadingProgress ComputeLoadingProgress(int32_t steps, int32_t sceneCount) {
    // The x87 unit's precision and rounding are part of its control word, which a plug-in may
    // have changed (to double precision, say, where 23 of 40 gives 57). The default environment
    // is extended precision, round to nearest; every floating-point step below runs in it, and
    // the plug-in's is put back afterwards. Volatile values keep the arithmetic between the
    // two switches.
    std::fenv_t saved;
    std::fegetenv(&saved);
    std::fesetenv(FE_DFL_ENV);
    volatile long double numerator = steps;
    volatile long double denominator = 2.0L * sceneCount;
    volatile long double quotient = numerator / denominator;  // rounded before it is multiplied:
    volatile long double product = quotient * 100.0L;         // 59 of 200 gives 29, not 30
    volatile float half = static_cast<float>(quotient);
    // Ties to even, decided here rather than by the rounding mode: 12.5 gives 12, 37.5 gives 38.
    volatile long double whole = std::floor(product);
    volatile long double above = product - whole;
    int64_t percent = static_cast<int64_t>(whole);
    if (above > 0.5L || (above == 0.5L && percent % 2 != 0)) ++percent;
    std::fesetenv(&saved);
    return {percent, half};
}

void TDemo::DrawLoadingProgress(std::string_view) {
    if (!HasRenderer || FileSceneCount < 1) return;
    ++LoadSteps;
    const LoadingProgress progress = ComputeLoadingProgress(LoadSteps, FileSceneCount);

    Renderer->ClearScreen();
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);  // for the next frame: the first one stays black
    Renderer->Translate(-2.0f, 0.0f, -5.0f);
    Renderer->DisableTexturing();
    Renderer->DisableBlending();

    Renderer->DrawText(20, 545, LoadingText.c_str());
    const std::string line = "Loading Progress: " + std::to_string(progress.percent) + "%";
    Renderer->DrawText(20, 560, line.c_str());

    Renderer->PushMatrix();  // the bar's black frame
    Renderer->Translate(2.0f, 0.0f, -0.075f);
    glColor3f(0, 0, 0);
    Renderer->DrawBox(1.03f, 0.23f, 0.0f);
    Renderer->PopMatrix();

    Renderer->PushMatrix();  // the bar, growing from the centre
    Renderer->Translate(2.0f, 0.0f, 0.0f);
    glColor3f(1, 1, 1);
    Renderer->DrawBox(progress.barHalfWidth, 0.2f, 0.0f);
    Renderer->PopMatrix();

    Renderer->Present();
}
