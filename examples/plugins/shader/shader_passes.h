// shader_passes.h: the passes a shader reads through "// iChannelN: buffer FILE", drawn before it.
//
//     ShaderPasses passes;
//     if (image.readsBuffers) passes.run(*gl, cache, image, timeMs, inputs);  // fills inputs.buffers
//     DrawShader(*gl, image, inputs);
//
// Every pass the shader reads, directly or through other passes, is drawn into a float texture
// of the viewport's size, in the order the files are first named (the shader's channels 0 to 3,
// then those of each pass so found, in turn; a merged file's parts among them in A-D order), once
// per demo time: the lines and scenes of one
// frame share what the passes drew, and a frame that shows the time of the one before (a pause)
// draws none again. Each pass keeps two textures, drawing into one while its channels read the
// other: a pass that reads itself reads its previous frame (zeros at first), and one that reads
// another reads what that one drew this frame if it came earlier, else what it drew last frame.
// A pass's textures are made anew, cleared, when the viewport's size or the pass's program
// changes. The framebuffer binding and the viewport are left as found.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "gl_functions.h"
#include "shader_cache.h"
#include "shader_draw.h"
#include "shader_program.h"

class ShaderPasses {
public:
    // `inputs` are the shader's own (time, parameters, date); each pass draws with them, its own
    // frame count as iFrame.
    void run(const GlFunctions& gl, ShaderCache& cache, const ShaderProgram& image, long timeMs, ShaderInputs& inputs);

private:
    struct Pass {
        GLuint textures[2] = {}, framebuffers[2] = {};
        int front = 0;  // the texture that holds the last drawing
        int width = 0, height = 0;
        GLuint program = 0;  // the build the textures were made for
        bool drawn = false;
        long drawnAt = 0;  // the demo time of the last drawing
        int frames = 0;
    };
    std::vector<std::pair<std::string, const ShaderProgram*>> order(const GlFunctions& gl, ShaderCache& cache,
                                                                    const ShaderProgram& image);
    bool make(const GlFunctions& gl, Pass& pass, int width, int height, GLuint program);
    void release(const GlFunctions& gl, Pass& pass);
    void readsOf(const ShaderProgram& p, ShaderInputs& in);

    std::unordered_map<std::string, Pass> passes_;
    GLint format_ = 0;  // the texture format that framebuffers take; 0: not tried, -1: none
    bool told_ = false;
};
