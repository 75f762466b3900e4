// shader_draw.h: draws a built shader over the whole viewport and leaves OpenGL as it was.
//
//     ShaderInputs in;            // times, frame, block, parameters, blending
//     DrawShader(*gl, program, in);
//
// The shader covers the viewport with one triangle, writes no depth and ignores the depth
// test, so whatever the scene's later layers draw lies in front. Without blending its colour
// replaces the picture (alpha 1); with it, it is blended by the shader's alpha. The enables,
// blending and depth state, the bound program, the active texture unit and the textures bound
// to units 0 to 3 (2D and cube map) are as they were afterwards; the matrices are never touched.
#pragma once

#include "gl_functions.h"
#include "music_texture.h"
#include "shader_line.h"
#include "shader_program.h"

struct ShaderInputs {
    float time = 0, timeDelta = 0;   // seconds
    int frame = 0;
    float block[3] = {};             // start, end, time, in seconds
    float date[4] = {};              // year, month from 0, day from 1, seconds since midnight
    float params[kMaxParams] = {};
    bool blend = false;
    // Draws into a pass: the alpha the shader writes is kept, unblended, as the channels that
    // read the pass see it (the picture takes alpha 1 instead).
    bool pass = false;
    // What the passes the program reads hold now (ShaderPasses fills them in); 0: black.
    GLuint buffers[kChannels] = {};
    float bufferSizes[kChannels][2] = {};
    long timeMs = 0;
    // The music's texture for channels that read it, built for timeMs when one does; null: black.
    MusicTexture* music = nullptr;
};

void DrawShader(const GlFunctions& gl, const ShaderProgram& p, const ShaderInputs& in);

// The triangle alone, with whatever program is bound: corners (-1,-1), (3,-1), (-1,3) in clip
// coordinates, so the viewport lies inside it.
void DrawViewportTriangle();
