/*
 * Draws one built program over the current viewport, bracketed by saving and restoring the OpenGL
 * state it changes. DrawShader switches off the tests that could reject fragments, binds the
 * program, sends the uniforms, fills the texture units if the program uses channels, and draws one
 * oversized triangle. The order matters: uniforms go to whichever program is bound, and each saved
 * value must be read before its state is overwritten. Pass textures, their sizes and the music
 * come in through ShaderInputs, image textures through ShaderProgram.
 */
#include "shader_draw.h"

#include "channel_texture.h"

namespace {
constexpr float kSampleRate = 44100;

// Call it with p's program already bound. The viewport is x, y, width, height.
void setUniforms(const GlFunctions& gl, const ShaderUniforms& u, const ShaderProgram& p, const ShaderInputs& in,
                 const GLint viewport[4]) {
    float sizes[kChannels * 3];
    for (int i = 0; i < kChannels * 3; ++i) sizes[i] = p.channelSizes[i];
    // A pass's size comes with each draw, so it replaces the size stored in the program; channel
    // 2, for example, fills sizes[6] to sizes[8].
    for (int i = 0; i < kChannels; ++i)
        if (!p.buffers[i].empty()) {
            sizes[i * 3] = in.bufferSizes[i][0];
            sizes[i * 3 + 1] = in.bufferSizes[i][1];
            sizes[i * 3 + 2] = 1;
        }
    gl.Uniform3f(u.resolution, static_cast<float>(viewport[2]), static_cast<float>(viewport[3]), 1);
    // gl_FragCoord counts from the framebuffer's corner, not the viewport's, so the shader is
    // given the offset as well.
    gl.Uniform2f(u.origin, static_cast<float>(viewport[0]), static_cast<float>(viewport[1]));
    gl.Uniform1f(u.time, in.time);
    gl.Uniform1f(u.timeDelta, in.timeDelta);
    // A step of 0.02 s gives 50 frames per second; a zero step gives 0 instead of a division by
    // zero.
    gl.Uniform1f(u.frameRate, in.timeDelta > 0 ? 1.0f / in.timeDelta : 0.0f);
    const float channelTimes[kChannels] = {in.time, in.time, in.time, in.time};
    gl.Uniform1fv(u.channelTime, kChannels, channelTimes);
    gl.Uniform1i(u.frame, in.frame);
    gl.Uniform4f(u.mouse, 0, 0, 0, 0);
    gl.Uniform4f(u.date, in.date[0], in.date[1], in.date[2], in.date[3]);
    gl.Uniform1f(u.sampleRate, kSampleRate);
    gl.Uniform3fv(u.channelResolution, kChannels, sizes);
    gl.Uniform3f(u.block, in.block[0], in.block[1], in.block[2]);
    gl.Uniform1fv(u.param, kMaxParams, in.params);
    gl.Uniform1f(u.opaque, in.blend || in.pass ? 0.0f : 1.0f);
}
}  // namespace

// The long edge from (3,-1) to (-1,3) runs through (1,1), so the viewport's far corner is just
// covered, and a single triangle leaves no diagonal seam.
void DrawViewportTriangle() {
    glBegin(GL_TRIANGLES);
    glVertex2f(-1, -1);  // attribute 0, which the corner attribute is bound to
    glVertex2f(3, -1);
    glVertex2f(-1, 3);
    glEnd();
}

void DrawShader(const GlFunctions& gl, const ShaderProgram& p, const ShaderInputs& in) {
    GLint previousProgram = 0, viewport[4] = {};
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glGetIntegerv(GL_VIEWPORT, viewport);

    // One save for all: nested saves can lose the current colour on Mesa's software renderer.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // What would still cut or alter a shaded fragment in a compatibility context.
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_COLOR_LOGIC_OP);
    if (in.blend) {
        glEnable(GL_BLEND);
        // An alpha of 0.25 takes a quarter of the shader's colour and keeps three quarters of the
        // picture.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }

    gl.UseProgram(p.program);
    setUniforms(gl, p.uniforms, p, in, viewport);

    GLint previousUnit = GL_TEXTURE0, previousTextures[kChannels] = {};
    if (p.usesChannels) {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &previousUnit);
        for (int i = 0; i < kChannels; ++i) {
            gl.ActiveTexture(GL_TEXTURE0 + i);
            const GLenum target = p.targets[i];
            // A unit holds separate 2D and cube map bindings, and only the one named by the target
            // is saved and later restored. Channels that read a pass or the music bind a 2D
            // texture, so their target must be 2D too.
            glGetIntegerv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D,
                          &previousTextures[i]);
            if (!p.buffers[i].empty() && in.buffers[i]) {
                // A pass's texture may be read by several channels, each sampling it its own way.
                glBindTexture(GL_TEXTURE_2D, in.buffers[i]);
                const GLint filter = p.bufferNearest[i] ? GL_NEAREST : GL_LINEAR;
                const GLint wrap = p.bufferRepeat[i] ? GL_REPEAT : GL_CLAMP_TO_EDGE;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            } else if (p.music[i]) {
                // Built here, on first use at this time, which leaves the unit's binding as it was.
                glBindTexture(GL_TEXTURE_2D, in.music ? in.music->texture(in.timeMs) : BlackTexture());
            } else if (target == GL_TEXTURE_CUBE_MAP) {
                // Without its images, the unit's default cube map, which samples black.
                glBindTexture(target, p.textures[i]);
            } else {
                glBindTexture(GL_TEXTURE_2D, p.textures[i] ? p.textures[i] : BlackTexture());
            }
            // A sampler uniform takes the unit's number, not the texture's name.
            gl.Uniform1i(p.uniforms.channel[i], i);
        }
    }

    DrawViewportTriangle();

    if (p.usesChannels) {
        for (int i = 0; i < kChannels; ++i) {
            gl.ActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(p.targets[i], static_cast<GLuint>(previousTextures[i]));
        }
        // Comes after the loop, which itself moves the active unit.
        gl.ActiveTexture(static_cast<GLenum>(previousUnit));
    }
    gl.UseProgram(static_cast<GLuint>(previousProgram));
    // Brings back the enables, blend function and depth mask; the program, active unit and texture
    // bindings are outside the pushed groups, hence their own restores above.
    glPopAttrib();
}
