// gl_functions.h: the OpenGL functions beyond 1.1 that the shader plug-in calls.
//
//     const GlFunctions* gl = GlFunctionsLoad();   // with the player's context current
//     if (!gl) return;                             // no OpenGL 2.0: nothing can be drawn
//     GLuint shader = gl->CreateShader(GL_FRAGMENT_SHADER);
//
// The player's context is a compatibility context of whatever version the driver offers; libGL
// exports only OpenGL 1.1 for certain, so everything newer is looked up by name at run time.
// Functions of OpenGL 3.0 (fragment output binding, mipmaps, framebuffer objects) may be null on
// an older driver.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

struct GlFunctions {
    // OpenGL 2.0: shaders, programs, uniforms, texture units.
    PFNGLCREATESHADERPROC CreateShader;
    PFNGLSHADERSOURCEPROC ShaderSource;
    PFNGLCOMPILESHADERPROC CompileShader;
    PFNGLGETSHADERIVPROC GetShaderiv;
    PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
    PFNGLDELETESHADERPROC DeleteShader;
    PFNGLCREATEPROGRAMPROC CreateProgram;
    PFNGLATTACHSHADERPROC AttachShader;
    PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
    PFNGLLINKPROGRAMPROC LinkProgram;
    PFNGLGETPROGRAMIVPROC GetProgramiv;
    PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog;
    PFNGLDELETEPROGRAMPROC DeleteProgram;
    PFNGLUSEPROGRAMPROC UseProgram;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
    PFNGLUNIFORM1FPROC Uniform1f;
    PFNGLUNIFORM1IPROC Uniform1i;
    PFNGLUNIFORM1FVPROC Uniform1fv;
    PFNGLUNIFORM2FPROC Uniform2f;
    PFNGLUNIFORM3FPROC Uniform3f;
    PFNGLUNIFORM3FVPROC Uniform3fv;
    PFNGLUNIFORM4FPROC Uniform4f;
    PFNGLACTIVETEXTUREPROC ActiveTexture;
    // OpenGL 3.0, null when missing.
    PFNGLBINDFRAGDATALOCATIONPROC BindFragDataLocation;
    PFNGLGENERATEMIPMAPPROC GenerateMipmap;
    // Framebuffer objects (OpenGL 3.0 or ARB_framebuffer_object), for passes; all null when missing.
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;

    int glslVersion;  // what the shaders are written for: 330, 130 or 120
};

// The functions of the current context, looked up on the first call. Null when the context
// offers less than OpenGL 2.0 or a function is missing; *why then says what was found.
const GlFunctions* GlFunctionsLoad(std::string* why = nullptr);

// The GLSL version to write for, from the driver's GL_SHADING_LANGUAGE_VERSION text ("4.50",
// "1.30 Mesa ..."): the highest of 330, 130 and 120 that it reaches, or 0 below 1.20.
int GlslVersionFor(const char* shadingLanguageVersion);
