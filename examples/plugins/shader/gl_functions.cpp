#include "gl_functions.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <GL/glx.h>
#endif

#include <cstdio>
#include <cstring>

namespace {

template <typename F>
bool lookUp(F& out, const char* name) {
#ifdef _WIN32
    // wglGetProcAddress answers for the current context; some drivers say 1, 2, 3 or -1 for "none".
    const auto address = reinterpret_cast<intptr_t>(wglGetProcAddress(name));
    out = address >= -1 && address <= 3 ? nullptr : reinterpret_cast<F>(address);
#else
    out = reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
#endif
    return out != nullptr;
}

// major * 100 + minor of a version text such as "4.5 (Compatibility Profile) Mesa 22.3.6" or
// "4.50"; 0 when it does not start with one.
int versionNumber(const char* text) {
    int major = 0, minor = 0, digits = 0;
    if (!text || std::sscanf(text, "%d.%n", &major, &digits) != 1 || digits == 0) return 0;
    const char* m = text + digits;
    int place = 0;
    // "4.5" is 4.50 and "1.3" is 1.30: the minor part reads as hundredths.
    for (; *m >= '0' && *m <= '9' && place < 2; ++m, ++place) minor = minor * 10 + (*m - '0');
    if (place == 1) minor *= 10;
    return major * 100 + minor;
}

bool loadAll(GlFunctions& f, std::string* why) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (versionNumber(version) < 200) {
        if (why) *why = std::string("OpenGL 2.0 or later is needed, the context offers ") + (version ? version : "none");
        return false;
    }
    const bool all = lookUp(f.CreateShader, "glCreateShader") && lookUp(f.ShaderSource, "glShaderSource") &&
                     lookUp(f.CompileShader, "glCompileShader") && lookUp(f.GetShaderiv, "glGetShaderiv") &&
                     lookUp(f.GetShaderInfoLog, "glGetShaderInfoLog") && lookUp(f.DeleteShader, "glDeleteShader") &&
                     lookUp(f.CreateProgram, "glCreateProgram") && lookUp(f.AttachShader, "glAttachShader") &&
                     lookUp(f.BindAttribLocation, "glBindAttribLocation") && lookUp(f.LinkProgram, "glLinkProgram") &&
                     lookUp(f.GetProgramiv, "glGetProgramiv") && lookUp(f.GetProgramInfoLog, "glGetProgramInfoLog") &&
                     lookUp(f.DeleteProgram, "glDeleteProgram") && lookUp(f.UseProgram, "glUseProgram") &&
                     lookUp(f.GetUniformLocation, "glGetUniformLocation") && lookUp(f.Uniform1f, "glUniform1f") &&
                     lookUp(f.Uniform1i, "glUniform1i") && lookUp(f.Uniform1fv, "glUniform1fv") &&
                     lookUp(f.Uniform2f, "glUniform2f") && lookUp(f.Uniform3f, "glUniform3f") &&
                     lookUp(f.Uniform3fv, "glUniform3fv") && lookUp(f.Uniform4f, "glUniform4f") &&
                     lookUp(f.ActiveTexture, "glActiveTexture");
    if (!all) {
        if (why) *why = "the driver lacks OpenGL 2.0 functions";
        return false;
    }
    // glXGetProcAddress returns a stub for any name, so the newer ones count only when the
    // context's version has them.
    if (versionNumber(version) >= 300) {
        lookUp(f.BindFragDataLocation, "glBindFragDataLocation");
        lookUp(f.GenerateMipmap, "glGenerateMipmap");
    }
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (versionNumber(version) >= 300 || (extensions && std::strstr(extensions, "GL_ARB_framebuffer_object"))) {
        const bool framebuffers = lookUp(f.GenFramebuffers, "glGenFramebuffers") &&
                                  lookUp(f.DeleteFramebuffers, "glDeleteFramebuffers") &&
                                  lookUp(f.BindFramebuffer, "glBindFramebuffer") &&
                                  lookUp(f.FramebufferTexture2D, "glFramebufferTexture2D") &&
                                  lookUp(f.CheckFramebufferStatus, "glCheckFramebufferStatus");
        if (!framebuffers) f.GenFramebuffers = nullptr;  // one missing: none of them is used
    }
    f.glslVersion = GlslVersionFor(reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
    if (f.glslVersion == 0) {
        if (why) *why = "the driver offers no GLSL 1.20";
        return false;
    }
    return true;
}

}  // namespace

int GlslVersionFor(const char* shadingLanguageVersion) {
    const int v = versionNumber(shadingLanguageVersion);
    if (v >= 330) return 330;
    if (v >= 130) return 130;
    if (v >= 120) return 120;
    return 0;
}

const GlFunctions* GlFunctionsLoad(std::string* why) {
    // The player has one context for its whole run, so one look-up serves every call.
    static GlFunctions functions{};
    static int state = 0;  // 0 not tried, 1 loaded, -1 unusable
    static std::string reason;
    if (state == 0) state = loadAll(functions, &reason) ? 1 : -1;
    if (state < 0 && why) *why = reason;
    return state > 0 ? &functions : nullptr;
}
