// shader_program.h: one shader file, compiled and linked, with its uniforms and textures.
//
//     std::vector<std::string> messages;
//     ShaderProgram p = BuildShaderProgram(*gl, "data/sky.frag", messages);
//     if (!p.program) { print(messages); return; }   // unreadable, or does not compile
//     ...
//     DeleteShaderProgram(*gl, p);
//
// Messages name the file and, for the compiler's complaints, the author's own line numbers.
// A missing channel image is a message too, but the program is built, with that channel black.
#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

#include "gl_functions.h"
#include "shader_source.h"

struct ShaderUniforms {
    GLint resolution = -1, time = -1, timeDelta = -1, frameRate = -1, frame = -1, mouse = -1, date = -1, sampleRate = -1;
    GLint channelTime = -1, channelResolution = -1, channel[kChannels] = {-1, -1, -1, -1};
    GLint block = -1, param = -1, origin = -1, opaque = -1;
};

struct ShaderProgram {
    GLuint program = 0;  // 0: nothing to draw
    ShaderUniforms uniforms;
    GLuint textures[kChannels] = {};  // 0 for a channel without an image of its own
    GLenum targets[kChannels] = {GL_TEXTURE_2D, GL_TEXTURE_2D, GL_TEXTURE_2D, GL_TEXTURE_2D};  // or a cube map
    // Channels that read a pass: the pass's file as written, and how the channel samples it.
    std::string buffers[kChannels];
    bool bufferNearest[kChannels] = {}, bufferRepeat[kChannels] = {};
    bool readsBuffers = false;
    bool music[kChannels] = {};  // channels that read the music's texture
    bool readsMusic = false;
    float channelSizes[kChannels * 3] = {};
    bool usesChannels = false;  // some iChannel is sampled: textures are bound when drawing
    std::vector<std::string> channelFiles;  // the images it read, to watch for changes
    std::vector<std::string> sourceFiles;   // the files it includes (and its common part), too
};

// The two stages of `source` compiled and linked as BuildShaderProgram does, on the current
// context: the program, or 0 with the driver's complaints in `messages` ("path: does not
// compile:", then each of the log's lines at the author's own line, as AuthorLog gives them).
GLuint LinkShaderProgram(const GlFunctions& gl, const ShaderSource& source, const std::string& path,
                         std::vector<std::string>& messages);
ShaderProgram BuildShaderProgram(const GlFunctions& gl, const std::string& path, std::vector<std::string>& messages);
void DeleteShaderProgram(const GlFunctions& gl, ShaderProgram& p);
