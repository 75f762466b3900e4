/*
 * Draws the passes a shader's channels read into off-screen textures, before the shader itself is
 * drawn. run() gets the passes in drawing order from order(), lets make() build textures where the
 * size or program changed, draws each pass not yet drawn at this demo time, and has readsOf() put
 * the results into the caller's inputs. Two things last between frames: passes_, keyed by the
 * pass's name, and format_, which the first successful make() settles for later ones. A GL context
 * must be current throughout.
 */
#include "shader_passes.h"

#include <algorithm>
#include <cstdio>

#include "shader_file.h"

#ifndef GL_RGBA32F
#define GL_RGBA32F 0x8814
#define GL_RGBA16F 0x881A
#endif

namespace {

// Saves what drawing into a pass changes and puts it back when it goes.
class FramebufferSave {
public:
    // The draw and read framebuffers are saved apart because binding GL_FRAMEBUFFER, as make() and
    // run() do, replaces both. The texture binding is that of the active texture unit.
    explicit FramebufferSave(const GlFunctions& gl) : gl_(gl) {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
    }
    ~FramebufferSave() {
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
    }
    FramebufferSave(const FramebufferSave&) = delete;
    FramebufferSave& operator=(const FramebufferSave&) = delete;

private:
    const GlFunctions& gl_;
    GLint draw_ = 0, read_ = 0, viewport_[4] = {}, texture_ = 0;
};

}  // namespace

std::vector<std::pair<std::string, const ShaderProgram*>> ShaderPasses::order(const GlFunctions& gl, ShaderCache& cache,
                                                                              const ShaderProgram& image) {
    std::vector<std::pair<std::string, const ShaderProgram*>> found;
    // Skipping names already listed is also what ends the walk below: a pass that reads itself, or
    // two that read each other, add nothing new.
    auto add = [&](const ShaderProgram& p) {
        for (const std::string& file : p.buffers) {
            if (file.empty()) continue;
            bool listed = false;
            for (const auto& f : found) listed = listed || f.first == file;
            if (!listed) found.emplace_back(file, nullptr);
        }
    };
    add(image);
    // The list grows as it is walked: each pass's own passes come after those named before.
    for (size_t i = 0; i < found.size(); ++i) {
        // Indexed afresh each time, as add() may reallocate the vector. A pass that did not build
        // stays in the list with a null program, so that run() can release its textures.
        const ShaderProgram* p = cache.get(gl, found[i].first);
        found[i].second = p && p->program ? p : nullptr;
        if (found[i].second) add(*p);
    }
    // A merged file's parts run as the convention runs them, Buffer A to D, in the places its
    // parts were found in: a Buffer B read before the Buffer A it reads runs after it.
    for (size_t i = 0; i < found.size(); ++i) {
        const std::string file = SplitShaderName(found[i].first).file;
        if (SplitShaderName(found[i].first).part.empty()) continue;
        std::vector<size_t> places;
        // With B, x.frag, A found in that order, places is 0 and 2; the sorted parts A, B go back
        // there and x.frag stays at 1. Each program pointer moves with its name.
        for (size_t j = i; j < found.size(); ++j)
            if (!SplitShaderName(found[j].first).part.empty() && SplitShaderName(found[j].first).file == file) places.push_back(j);
        std::vector<std::pair<std::string, const ShaderProgram*>> parts;
        for (size_t j : places) parts.push_back(found[j]);
        std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
            return SplitShaderName(a.first).part < SplitShaderName(b.first).part;
        });
        for (size_t k = 0; k < places.size(); ++k) found[places[k]] = parts[k];
    }
    return found;
}

// Resetting the whole Pass also restarts its frame count and forgets when it was drawn, so a
// remade pass is drawn again even at an unchanged demo time.
void ShaderPasses::release(const GlFunctions& gl, Pass& pass) {
    if (pass.textures[0]) glDeleteTextures(2, pass.textures);
    if (pass.framebuffers[0]) gl.DeleteFramebuffers(2, pass.framebuffers);
    pass = Pass{};
}

bool ShaderPasses::make(const GlFunctions& gl, Pass& pass, int width, int height, GLuint program) {
    release(gl, pass);
    // The first format whose textures a framebuffer takes: full floats, then half floats, then
    // (on a driver with neither) bytes, which keep values between 0 and 1 in 1/255 steps.
    const GLint formats[] = {GL_RGBA32F, GL_RGBA16F, GL_RGBA8};
    glGenTextures(2, pass.textures);
    gl.GenFramebuffers(2, pass.framebuffers);
    bool complete = false;
    for (const GLint format : formats) {
        // Once a format has worked, it is the only one tried; with format_ at 0 all three are
        // tried in turn.
        if (format_ > 0 && format != format_) continue;
        complete = true;
        for (int i = 0; i < 2; ++i) {
            glBindTexture(GL_TEXTURE_2D, pass.textures[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
            // These textures have level 0 only; GL's default minifying filter wants mipmaps and
            // would leave them incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl.BindFramebuffer(GL_FRAMEBUFFER, pass.framebuffers[i]);
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pass.textures[i], 0);
            complete = complete && gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        while (glGetError() != GL_NO_ERROR) {
            complete = false;  // a format the driver does not know
        }
        if (complete) {
            if (format_ == 0 && format != GL_RGBA32F)
                std::fprintf(stderr, "shader.so: passes are drawn in %s: the driver's framebuffers take no full floats\n",
                             format == GL_RGBA16F ? "half floats" : "bytes");
            format_ = format;
            break;
        }
    }
    if (!complete) {
        release(gl, pass);
        // From here on run() returns early and asks for no more textures.
        format_ = -1;
        return false;
    }
    // Cleared, as the first frame of a pass reads zeros.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    // glClear obeys the scissor box and the colour mask, so either one inherited from the caller
    // could leave texels undefined.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    for (GLuint framebuffer : pass.framebuffers) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glPopAttrib();
    pass.width = width;
    pass.height = height;
    pass.program = program;
    return true;
}

void ShaderPasses::readsOf(const ShaderProgram& p, ShaderInputs& in) {
    for (int i = 0; i < kChannels; ++i) {
        in.buffers[i] = 0;
        in.bufferSizes[i][0] = in.bufferSizes[i][1] = 0;
        if (p.buffers[i].empty()) continue;
        // Looked up with find(), so asking for an unknown pass adds no empty entry to passes_.
        const auto found = passes_.find(p.buffers[i]);
        if (found == passes_.end() || !found->second.textures[0]) continue;
        in.buffers[i] = found->second.textures[found->second.front];
        in.bufferSizes[i][0] = static_cast<float>(found->second.width);
        in.bufferSizes[i][1] = static_cast<float>(found->second.height);
    }
}

void ShaderPasses::run(const GlFunctions& gl, ShaderCache& cache, const ShaderProgram& image, long timeMs,
                       ShaderInputs& inputs) {
    if (!gl.GenFramebuffers || format_ < 0) {
        if (!told_)
            std::fprintf(stderr, gl.GenFramebuffers ? "shader.so: the driver's framebuffers take no colour texture: channels that read a buffer are black\n"
                                                    : "shader.so: the driver has no framebuffer objects (OpenGL 3.0): channels that read a buffer are black\n");
        told_ = true;
        readsOf(image, inputs);
        return;
    }
    const auto passes = order(gl, cache, image);
    {
        FramebufferSave save(gl);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // A side of 0 counts as 1: a framebuffer with an empty attachment is never complete, and
        // make() would then give up on passes for good.
        const int width = viewport[2] > 0 ? viewport[2] : 1, height = viewport[3] > 0 ? viewport[3] : 1;
        // All textures are made before anything is drawn, so a pass that reads a later one finds
        // zeros or last frame's picture instead of no texture.
        for (const auto& [file, program] : passes) {
            Pass& pass = passes_[file];
            if (!program) {
                release(gl, pass);
                continue;
            }
            if ((pass.width != width || pass.height != height || pass.program != program->program) &&
                !make(gl, pass, width, height, program->program))
                break;
        }
        for (const auto& [file, program] : passes) {
            Pass& pass = passes_[file];
            // drawn is kept beside drawnAt because 0, where drawnAt starts, can be a real demo
            // time.
            if (!program || !pass.textures[0] || (pass.drawn && pass.drawnAt == timeMs)) continue;
            ShaderInputs in = inputs;
            in.frame = pass.frames++;
            in.blend = false;
            in.pass = true;
            readsOf(*program, in);
            // Draws into the texture that readsOf() did not hand out, since sampling the texture
            // being drawn to is undefined. With front at 0 it reads texture 0, draws into 1, and
            // front becomes 1 for whoever reads next.
            gl.BindFramebuffer(GL_FRAMEBUFFER, pass.framebuffers[1 - pass.front]);
            glViewport(0, 0, pass.width, pass.height);
            DrawShader(gl, *program, in);
            pass.front = 1 - pass.front;
            pass.drawn = true;
            pass.drawnAt = timeMs;
        }
    }
    // Comes after the loop, so the image gets the textures just drawn and not the ones before the
    // swap.
    readsOf(image, inputs);
}
