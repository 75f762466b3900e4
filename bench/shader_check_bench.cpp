// The inspector's shader check: what it adds per shader, as vantor2-inspect runs it (each shader
// file read, its images' comments read, the shader assembled and compiled and linked on a
// headless context as the shader plug-in compiles it). The baseline is the same demo whose lines
// go to a plug-in of another name, which the check leaves alone, inspected in the same run,
// alternating with it. Every iteration rewrites the shaders with a constant of its own, so that
// no compiler cache can answer for an earlier build; wall time, since the compiler is the
// driver's. The headless context is made before the first timed run, as it is once per run of
// the inspector.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "bench/bench_support.h"
#include "tests/support/fixtures/demo_text.h"
#include "diagnostics/demo_report.h"
#include "lib/shader_compile/shader_compile.h"
#include "bench/summary.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kShaders = 8;

// A shader of the size the example demo's are: a loop, a few functions, the common uniforms.
std::string shaderText(int shader, int variant) {
    return "// iChannel0: data/none.png\n"
           "const float kVariant = " + std::to_string(variant * kShaders + shader) + ".0;\n"
           "float ring(vec2 p, float r) { return smoothstep(0.02, 0.0, abs(length(p) - r)); }\n"
           "vec3 palette(float t) { return 0.5 + 0.5 * cos(6.2831 * (vec3(0.0, 0.33, 0.67) + t)); }\n"
           "void mainImage(out vec4 fragColor, in vec2 fragCoord) {\n"
           "    vec2 p = (2.0 * fragCoord - iResolution.xy) / iResolution.y;\n"
           "    vec3 colour = vec3(0.0);\n"
           "    for (int i = 0; i < 6; ++i) {\n"
           "        float r = 0.2 + 0.12 * float(i) + 0.05 * sin(iTime + kVariant);\n"
           "        colour += palette(float(i) / 6.0 + iParam[0]) * ring(p, r);\n"
           "    }\n"
           "    fragColor = vec4(colour + 0.1 * texture(iChannel0, p).rgb, 1.0);\n"
           "}\n";
}

void writeDemo(const std::string& path, const std::string& plugin) {
    DemoText demo;
    DemoText::Layer layer{.plugins = {plugin}};
    for (int i = 0; i < kShaders; ++i) layer.script.push_back(plugin + " data/check_" + std::to_string(i) + ".frag 0.5");
    demo.scenes = {{.name = "Shaders", .blocks = {{0, 1000}}, .layers = {layer}},
                   {.name = "End", .blocks = {{1000, 1100}}, .layers = {{.script = {"exit "}}}}};
    demo.write(path);
}

// Unset again afterwards: the headless context asks SDL for its offscreen driver by name, and the
// benchmarks after this one open windows on the display.
class VideoDriverKept {
public:
    VideoDriverKept() {
        if (const char* value = std::getenv("SDL_VIDEODRIVER")) previous_ = value;
    }
    ~VideoDriverKept() {
        if (previous_) setenv("SDL_VIDEODRIVER", previous_->c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::optional<std::string> previous_;
};

void BM_ShaderCheck(benchmark::State& state) {
    VideoDriverKept driver;
    HeadlessShaderCompiler compiler;
    writeDemo("data/shader_check.file", "plugins/shader.so");
    writeDemo("data/shader_check_baseline.file", "plugins/other.so");
    InspectOptions options;
    options.probeMusic = [](const std::string&) { return MusicFileProbe{}; };
    options.probeModule = [](std::string_view name) {
        ModuleProbe probe;  // every plug-in loads, with every export: no child process
        probe.path = std::string(name);
        probe.found = true;
        probe.outcome = ModuleProbe::Outcome::Loaded;
        probe.exports = PluginExportNames();
        return probe;
    };
    options.lineChecks = {ShaderLineCheck(std::ref(compiler))};

    int variant = 0;
    auto writeShaders = [&] {
        ++variant;
        for (int i = 0; i < kShaders; ++i) WriteWholeFile("data/check_" + std::to_string(i) + ".frag", shaderText(i, variant));
    };
    auto inspect = [&](const char* file) {
        const auto t0 = Clock::now();
        const DemoReport report = InspectDemo(file, options);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        std::string said;
        for (const Problem& p : report.problems) said += p.where + ": " + p.message + "\n";
        for (const std::string& note : report.notes) said += "note: " + note + "\n";
        return std::make_pair(seconds, report.problems.size() + report.notes.size() == kShaders ? std::string() : said);
    };
    writeShaders();
    // The context, and a check that the check does what is timed: one problem per shader (its
    // missing image), no note.
    if (const std::string said = inspect("data/shader_check.file").second; !said.empty()) {
        state.SkipWithError(("the shader check does not do what is timed:\n" + said).c_str());
        return;
    }

    double checked = 0, baseline = 0;
    bool checkedFirst = true;
    for (auto _ : state) {
        writeShaders();
        const double first = inspect(checkedFirst ? "data/shader_check.file" : "data/shader_check_baseline.file").first;
        const double second = inspect(checkedFirst ? "data/shader_check_baseline.file" : "data/shader_check.file").first;
        checked += checkedFirst ? first : second;
        baseline += checkedFirst ? second : first;
        state.SetIterationTime(first + second);
        checkedFirst = !checkedFirst;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["baseline_ms"] = baseline / n * 1e3;
    state.counters["checked_ms"] = checked / n * 1e3;
    state.counters["per_shader_ms"] = (checked - baseline) / n / kShaders * 1e3;
}
BENCHMARK(BM_ShaderCheck)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

const char* const kName = "BM_ShaderCheck/iterations:20/manual_time";
const bool figures = AddFigures({
    {kName, "baseline_ms", "shader check: the same demo unchecked (8 lines), ms"},
    {kName, "checked_ms", "shader check: the demo of 8 shaders inspected, ms"},
    // The preview compiles on its drawing thread between two frames: a shader must take less than a
    // frame at 60 FPS.
    {kName, "per_shader_ms", "shader check: cost per shader (read, images, compile), ms", Goal::AtMost, 16},
});
}  // namespace
