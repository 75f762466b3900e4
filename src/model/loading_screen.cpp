// The loading screen: one complete frame per step, with the demo's loading text, the
// percentage and a progress bar, white on a black frame over a grey background.
#include <GL/gl.h>
#include <cmath>
#include <string>

#include "model/demo.h"

namespace {
// Steps against total as a whole percentage. The quotient is rounded to extended precision
// before it is multiplied, which a few steps show (23 of 40 gives 58, 59 of 200 gives 29), and
// the product goes to the nearest integer with ties to the even one, computed here rather than
// left to whatever rounding mode a plug-in may have set.
long double loadingFraction(int32_t steps, int32_t sceneCount) {
    return static_cast<long double>(steps) / (2.0L * sceneCount);
}

long long loadingPercent(long double fraction) {
    const long double product = fraction * 100.0L;
    const long double whole = std::floor(product);
    const long double above = product - whole;
    long long percent = static_cast<long long>(whole);
    if (above > 0.5L || (above == 0.5L && percent % 2 != 0)) ++percent;
    return percent;
}
}  // namespace

void TDemo::DrawLoadingProgress(std::string_view) {
    if (!HasRenderer || FileSceneCount < 1) return;
    ++LoadSteps;
    const long double fraction = loadingFraction(LoadSteps, FileSceneCount);

    Renderer->ClearScreen();
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);  // for the next frame: the first one stays black
    Renderer->Translate(-2.0f, 0.0f, -5.0f);
    Renderer->DisableTexturing();
    Renderer->DisableBlending();

    Renderer->DrawText(20, 545, LoadingText.c_str());
    const std::string progress = "Loading Progress: " + std::to_string(loadingPercent(fraction)) + "%";
    Renderer->DrawText(20, 560, progress.c_str());

    Renderer->PushMatrix();  // the bar's black frame
    Renderer->Translate(2.0f, 0.0f, -0.075f);
    glColor3f(0, 0, 0);
    Renderer->DrawBox(1.03f, 0.23f, 0.0f);
    Renderer->PopMatrix();

    Renderer->PushMatrix();  // the bar, growing from the centre
    Renderer->Translate(2.0f, 0.0f, 0.0f);
    glColor3f(1, 1, 1);
    Renderer->DrawBox(static_cast<float>(fraction), 0.2f, 0.0f);
    Renderer->PopMatrix();

    Renderer->Present();
}
