// Shader plug-in: what one ExecuteDLL costs beside drawing the same shader with the same program
// and nothing else (depth test off, bind it, cover the viewport, unbind it), at 800x600. The difference is the
// plug-in's own work: reading the line, the change check, the uniforms, saving and restoring
// state. Both are timed in wall time up to glFinish, since the renderer shades in threads of
// its own; they alternate call by call, so both see the same machine. The shader is a cheap one,
// where the plug-in's share is largest. Needs an X display (scripts/bench.sh provides one).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "examples/plugins/shader/gl_functions.h"
#include "examples/plugins/shader/shader_draw.h"
#include "examples/plugins/shader/shader_program.h"
#include "bench/summary.h"
#include "vantor2_plugin.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr const char* kShaderFile = "data/bench.frag";
constexpr const char* kLine = "data/bench.frag 0.5,0.25,0,1";

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Window() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("shader bench", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context) return;
        // As the player leaves it for plug-ins.
        glViewport(0, 0, 800, 600);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
    }
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// One window and context for every run: the plug-in keeps what it built (programs, the passes'
// textures) for the context it was first called in, as the player has one context for its whole
// run, so a benchmark repeated in a new context would draw with names that context lacks.
const Window& sharedWindow() {
    static const Window* w = new Window;  // never freed: the plug-in's objects live as long
    return *w;
}

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Seconds {
    double plugin = 0, bare = 0;
};

// The plug-in's frame and the bare draws, each timed to glFinish and each first in every other
// iteration, so that a change in the machine's load falls on both alike. An iteration's time is
// the plug-in's.
template <class Plugin, class Bare>
Seconds timeAlternately(benchmark::State& state, Plugin& callPlugin, Bare& drawBare) {
    Seconds total;
    bool pluginFirst = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (pluginFirst) callPlugin();
        else drawBare();
        glFinish();
        const auto t1 = Clock::now();
        if (pluginFirst) drawBare();
        else callPlugin();
        glFinish();
        const auto t2 = Clock::now();
        const double first = secondsOf(t1 - t0), second = secondsOf(t2 - t1);
        total.plugin += pluginFirst ? first : second;
        total.bare += pluginFirst ? second : first;
        state.SetIterationTime(pluginFirst ? first : second);
        pluginFirst = !pluginFirst;
    }
    return total;
}

struct ShaderPlugin {
    Vantor2Entry execute = nullptr, setTime = nullptr;
    const GlFunctions* gl = nullptr;
};

// The shader plug-in's two calls the benchmarks make, and the GL functions, with the window's
// context current; null where there is no context or the plug-in does not load.
ShaderPlugin openShaderPlugin(const Window& w) {
    if (!w.context) return {};
    void* module = dlopen(SHADER_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!module) return {.gl = GlFunctionsLoad()};
    return {reinterpret_cast<Vantor2Entry>(dlsym(module, "ExecuteDLL")),
            reinterpret_cast<Vantor2Entry>(dlsym(module, "setTimeDLL")), GlFunctionsLoad()};
}

void BM_ShaderPlugin(benchmark::State& state) {
    if (!HasDisplayOrSkip(state)) return;
    const Window& w = sharedWindow();
    if (w.context) SDL_GL_MakeCurrent(w.window, w.context);  // another benchmark's may be current
    const auto [execute, setTime, gl] = openShaderPlugin(w);
    if (!execute || !setTime || !gl) {
        state.SkipWithError("no OpenGL 2.0 context, or shader.so did not load");
        return;
    }
    WriteWholeFile(kShaderFile,
                   "void mainImage(out vec4 fragColor, in vec2 fragCoord) {\n"
                   "    fragColor = vec4(fragCoord / iResolution.xy, iParam[0] + 0.1 * sin(iTime), 1.0);\n"
                   "}\n");
    std::vector<std::string> messages;
    ShaderProgram baseline = BuildShaderProgram(*gl, kShaderFile, messages);
    if (!baseline.program) {
        state.SkipWithError("the benchmark's shader does not compile");
        return;
    }
    const std::string line = std::string(kLine) + ",0,0";
    std::vector<char> text;
    auto callPlugin = [&] {
        text.assign(line.begin(), line.end() + 1);  // the player hands over a copy it owns
        execute(text.data());
    };
    // The least that draws the same pixels: the depth test must be off, or after the first
    // draw every fragment would fail it and nothing would be shaded.
    auto drawBare = [&] {
        glDisable(GL_DEPTH_TEST);
        gl->UseProgram(baseline.program);
        DrawViewportTriangle();
        gl->UseProgram(0);
        glEnable(GL_DEPTH_TEST);
    };
    setTime("1000");
    callPlugin();  // compiles and caches it
    for (int i = 0; i < 10; ++i) {
        callPlugin();
        drawBare();
    }
    glFinish();

    const auto [plugin, bare] = timeAlternately(state, callPlugin, drawBare);
    DeleteShaderProgram(*gl, baseline);
    const double n = static_cast<double>(state.iterations());
    state.counters["plugin_us"] = plugin / n * 1e6;
    state.counters["bare_us"] = bare / n * 1e6;
    state.counters["own_us"] = (plugin - bare) / n * 1e6;
    state.counters["ratio"] = plugin / bare;
}
BENCHMARK(BM_ShaderPlugin)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// One image shader reading four passes (each reading its own last frame) at 800x600: one frame
// through the plug-in (a new demo time, so that the passes run) beside the five bare draws of the
// same programs, four into float framebuffers of the plug-in's kind and one into the window.
void BM_ShaderPasses(benchmark::State& state) {
    if (!HasDisplayOrSkip(state)) return;
    const Window& w = sharedWindow();
    if (w.context) SDL_GL_MakeCurrent(w.window, w.context);  // another benchmark's may be current
    const auto [execute, setTime, gl] = openShaderPlugin(w);
    if (!execute || !setTime || !gl || !gl->GenFramebuffers) {
        state.SkipWithError("no OpenGL context with framebuffer objects, or shader.so did not load");
        return;
    }
    const char* names[4] = {"data/pass_a.frag", "data/pass_b.frag", "data/pass_c.frag", "data/pass_d.frag"};
    std::string image;
    for (int i = 0; i < 4; ++i) {
        WriteWholeFile(names[i], std::string("// iChannel0: buffer ") + names[i] +
                                     "\nvoid mainImage(out vec4 c, in vec2 p) {\n"
                                     "    vec2 uv = p / iResolution.xy;\n"
                                     "    c = 0.5 * texture(iChannel0, uv) + 0.5 * vec4(uv, 0.25 * " + std::to_string(i) + ".0, 1.0);\n}\n");
        image += std::string("// iChannel") + std::to_string(i) + ": buffer " + names[i] + "\n";
    }
    WriteWholeFile("data/passes.frag", image + "void mainImage(out vec4 c, in vec2 p) {\n"
                                               "    vec2 uv = p / iResolution.xy;\n"
                                               "    c = texture(iChannel0, uv) + texture(iChannel1, uv) + texture(iChannel2, uv) + texture(iChannel3, uv);\n}\n");
    std::vector<std::string> messages;
    ShaderProgram programs[5];
    for (int i = 0; i < 5; ++i) programs[i] = BuildShaderProgram(*gl, i < 4 ? names[i] : "data/passes.frag", messages);
    for (const ShaderProgram& p : programs)
        if (!p.program) {
            state.SkipWithError("the benchmark's shaders do not compile");
            return;
        }
    // Uniforms keep their values in a program: set once, they cost the bare draws nothing. Without
    // the resolution every pixel would sample one texel, far cheaper than the plug-in's reads.
    for (const ShaderProgram& p : programs) {
        gl->UseProgram(p.program);
        gl->Uniform3f(p.uniforms.resolution, 800, 600, 1);
    }
    gl->UseProgram(0);
    // The bare draws' own targets: five float textures, each pass reading another than it draws.
    GLuint textures[5], framebuffers[5];
    glGenTextures(5, textures);
    gl->GenFramebuffers(5, framebuffers);
    for (int i = 0; i < 5; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, 0x8814 /* GL_RGBA32F */, 800, 600, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[i], 0);
    }
    gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);

    const std::string line = "data/passes.frag,0,0";
    std::vector<char> text;
    long ms = 1000;
    auto callPlugin = [&] {
        const std::string time = std::to_string(ms += 16);
        setTime(time.c_str());
        text.assign(line.begin(), line.end() + 1);
        execute(text.data());
    };
    auto drawBare = [&] {
        glDisable(GL_DEPTH_TEST);
        for (int i = 0; i < 4; ++i) {
            gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
            gl->UseProgram(programs[i].program);
            glBindTexture(GL_TEXTURE_2D, textures[i + 1]);
            DrawViewportTriangle();
        }
        gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl->UseProgram(programs[4].program);
        for (int i = 0; i < 4; ++i) {
            gl->ActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            gl->Uniform1i(programs[4].uniforms.channel[i], i);
        }
        DrawViewportTriangle();
        for (int i = 3; i >= 0; --i) {
            gl->ActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        gl->UseProgram(0);
        glEnable(GL_DEPTH_TEST);
    };
    for (int i = 0; i < 10; ++i) {
        callPlugin();
        drawBare();
    }
    glFinish();

    const auto [plugin, bare] = timeAlternately(state, callPlugin, drawBare);
    gl->DeleteFramebuffers(5, framebuffers);
    glDeleteTextures(5, textures);
    for (ShaderProgram& p : programs) DeleteShaderProgram(*gl, p);
    const double n = static_cast<double>(state.iterations());
    state.counters["plugin_us"] = plugin / n * 1e6;
    state.counters["bare_us"] = bare / n * 1e6;
    state.counters["ratio"] = plugin / bare;
}
BENCHMARK(BM_ShaderPasses)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

const bool figures = AddFigures({
    {"BM_ShaderPlugin/iterations:400/manual_time", "plugin_us", "shader: one ExecuteDLL at 800x600, us"},
    {"BM_ShaderPlugin/iterations:400/manual_time", "bare_us", "shader: the same program's bare draw, us"},
    {"BM_ShaderPlugin/iterations:400/manual_time", "own_us", "shader: the plug-in's own cost per call, us"},
    {"BM_ShaderPlugin/iterations:400/manual_time", "ratio", "shader: ExecuteDLL / bare draw", Goal::AtMost, 1.1},
    {"BM_ShaderPasses/iterations:100/manual_time", "plugin_us", "shader passes: a frame of four 800x600 passes and an image, us"},
    {"BM_ShaderPasses/iterations:100/manual_time", "bare_us", "shader passes: the five bare draws, us"},
    {"BM_ShaderPasses/iterations:100/manual_time", "ratio", "shader passes: the plug-in's frame / five bare draws", Goal::AtMost, 1.1},
});
}  // namespace
