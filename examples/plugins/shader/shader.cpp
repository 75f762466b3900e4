/* shader: draws fragment shaders written as mainImage(out vec4 fragColor, in vec2 fragCoord).

       plugins/shader.so data/sky.frag
       plugins/shader.so data/rings.frag 0.8,0.3 blend
       plugins/shader.so data/sky.frag @glow 0.5

   Draws the file over the whole viewport, after whatever the earlier lines of the frame drew,
   writing no depth. Up to eight numbers after the file name reach the shader as iParam[0..7];
   "@name" in place of a number is the controller track "name" of data/controllers.txt at the
   demo time; the word "blend" blends the shader's colour by its alpha instead of drawing it
   opaque. The passes a shader reads ("// iChannel0: buffer data/a.frag") are drawn first, once
   per demo time; "// iChannel1: music" is the demo's music as the convention's sound texture.
   sdk/GUIDE.md lists the uniforms and what a shader file may hold. */
#include <sys/time.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gl_functions.h"
#include "music_texture.h"
#include "shader_cache.h"
#include "shader_draw.h"
#include "shader_line.h"
#include "shader_passes.h"
#include "vantor2_plugin.h"
#define VANTOR2_CONTROLLERS_IMPLEMENTATION
#include "vantor2_controllers.h"

namespace {

// What the player sent last, and what the plug-in drew; valid texts only.
struct Clock {
    long timeMs = 0;
    float timeDelta = 0;
    bool haveTime = false;
    float block[3] = {};
    int frame = 0;
} received;

// Allocated once and never freed: the player never unloads a plug-in, and a destructor at exit
// would run after the context is gone.
ShaderCache& cache() {
    static ShaderCache* c = new ShaderCache;
    return *c;
}

// The passes the shaders read, kept as the cache is.
ShaderPasses& passes() {
    static ShaderPasses* p = new ShaderPasses;
    return *p;
}

// The music's texture, shared by every shader and pass that reads it; kept as the cache is.
MusicTexture& music() {
    static MusicTexture* m = new MusicTexture;
    return *m;
}

// The controller tracks, read anew on every AssignController (the preview sends it again
// whenever the file changes); never freed, as the cache.
vantor2_controllers* tracks() {
    static vantor2_controllers* t = vantor2_controllers_create();
    return t;
}

// A decimal integer that ends at 'end' (',' or the text's end); the text after it in *next.
bool readLong(const char* text, char end, long& out, const char** next = nullptr) {
    char* stop = nullptr;
    errno = 0;
    const long v = std::strtol(text, &stop, 10);
    if (stop == text || *stop != end || errno == ERANGE) return false;
    out = v;
    if (next) *next = stop + 1;
    return true;
}

// The local date as the convention has it: year, month from 0, day from 1, seconds of the day.
void today(float date[4]) {
    timeval now{};
    gettimeofday(&now, nullptr);
    // Broken down once a second: localtime_r reads no files once the zone is known.
    static time_t lastSecond = -1;
    static tm local{};
    if (now.tv_sec != lastSecond) {
        lastSecond = now.tv_sec;
#ifdef _WIN32
        const time_t seconds = now.tv_sec;
        localtime_s(&local, &seconds);
#else
        localtime_r(&now.tv_sec, &local);
#endif
    }
    date[0] = static_cast<float>(local.tm_year + 1900);
    date[1] = static_cast<float>(local.tm_mon);
    date[2] = static_cast<float>(local.tm_mday);
    date[3] = static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) +
              static_cast<float>(now.tv_usec) * 1e-6f;
}

}  // namespace

VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char* text) {
    if (text) vantor2_controllers_read(tracks(), text);
}

VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char* text) {
    long t;
    if (!text || !readLong(text, '\0', t)) return;
    // The step between the last two different times is the frame's length: the player sends
    // the same time once per scene within a frame.
    if (received.haveTime && t != received.timeMs) received.timeDelta = t > received.timeMs ? (t - received.timeMs) / 1000.0f : 0;
    received.timeMs = t;
    received.haveTime = true;
}

VANTOR2_EXPORT void VANTOR2_CALL getBlockInfo(const char* text) {
    long start, end, time;
    if (!text || !readLong(text, ',', start, &text) || !readLong(text, ',', end, &text) || !readLong(text, '\0', time))
        return;
    received.block[0] = start / 1000.0f;
    received.block[1] = end / 1000.0f;
    received.block[2] = time / 1000.0f;
}

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char* text) {
    ShaderLine line;
    if (!ParseShaderLine(text, line)) return;
    std::string why;
    const GlFunctions* gl = GlFunctionsLoad(&why);
    if (!gl) {
        static bool told = false;
        if (!told) std::fprintf(stderr, "shader.so: cannot draw shaders: %s\n", why.c_str());
        told = true;
        return;
    }
    const ShaderProgram* p = cache().get(*gl, line.file);
    if (!p || !p->program) return;

    ShaderInputs in;
    in.time = received.timeMs / 1000.0f;
    // Before a second time has come there is no frame to measure: a nominal one (60 per second),
    // so that a shader that steps by iTimeDelta moves from its first frame on.
    in.timeDelta = received.timeDelta > 0 ? received.timeDelta : 1.0f / 60;
    in.frame = received.frame++;
    for (int i = 0; i < 3; ++i) in.block[i] = received.block[i];
    today(in.date);
    for (int i = 0; i < kMaxParams; ++i) {
        in.params[i] = line.params[i];
        if (line.tracks[i].empty()) continue;
        vantor2_track* track = vantor2_controllers_track_for(tracks(), line.tracks[i].c_str(), text);
        const double value = vantor2_track_value(track, static_cast<double>(received.timeMs));
        in.params[i] = static_cast<float>(value > 3.0e38 ? 3.0e38 : value < -3.0e38 ? -3.0e38 : value);
    }
    in.blend = line.blend;
    in.timeMs = received.timeMs;
    in.music = &music();
    if (p->readsBuffers) passes().run(*gl, cache(), *p, received.timeMs, in);
    DrawShader(*gl, *p, in);
}
