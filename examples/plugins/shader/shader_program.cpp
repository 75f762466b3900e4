/*
 * Turns a shader file into a linked GL program with its uniform locations and channel textures.
 * BuildShaderProgram() reads the file, assembles the GLSL, links it through LinkShaderProgram()
 * and then loads what each sampled channel names. Every failure becomes a line in messages: one
 * before or during linking returns program 0, while an image that does not load only leaves its
 * channel without a texture. The result owns GL objects, so it goes back through
 * DeleteShaderProgram() with the same context current.
 */
#include "shader_program.h"

#include <algorithm>

#include "channel_texture.h"
#include "music_spectrum.h"
#include "shader_file.h"

namespace {

// GL's length counts the closing null and written does not: a log of 12 characters has length 13
// and written 12, and the final resize drops the null. The clamp keeps that resize within the
// buffer whatever the driver reports.
std::string infoLog(const GlFunctions& gl, GLuint object, bool program) {
    GLint length = 0;
    if (program) gl.GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else gl.GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return "";
    std::string log(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    if (program) gl.GetProgramInfoLog(object, length, &written, log.data());
    else gl.GetShaderInfoLog(object, length, &written, log.data());
    log.resize(static_cast<size_t>(std::max<GLsizei>(0, std::min<GLsizei>(written, length))));
    return log;
}

GLuint compile(const GlFunctions& gl, GLenum type, const std::string& text, std::string& log) {
    const GLuint shader = gl.CreateShader(type);
    const GLchar* source = text.c_str();
    const GLint length = static_cast<GLint>(text.size());
    gl.ShaderSource(shader, 1, &source, &length);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // The log belongs to the shader object, so it is fetched before the object is deleted.
    log = infoLog(gl, shader, false);
    gl.DeleteShader(shader);
    return 0;
}

// Adds a heading and then the log's lines at the author's own positions; an empty log still gives
// one message, so a failure is not silent.
void addLog(std::vector<std::string>& messages, const std::string& log, const ShaderSource& source,
            const std::string& path, const char* what) {
    std::vector<std::string> lines = AuthorLog(log, source, path);
    if (lines.empty()) lines.push_back(path + ": " + what + " (the driver gives no reason)");
    else lines.insert(lines.begin(), path + ": " + what + ":");
    messages.insert(messages.end(), lines.begin(), lines.end());
}

// Needs a linked program. A uniform that the shader does not use gets -1, which
// BuildShaderProgram() relies on to skip channels.
ShaderUniforms findUniforms(const GlFunctions& gl, GLuint p) {
    ShaderUniforms u;
    u.resolution = gl.GetUniformLocation(p, "iResolution");
    u.time = gl.GetUniformLocation(p, "iTime");
    u.timeDelta = gl.GetUniformLocation(p, "iTimeDelta");
    u.frameRate = gl.GetUniformLocation(p, "iFrameRate");
    u.channelTime = gl.GetUniformLocation(p, "iChannelTime");
    u.frame = gl.GetUniformLocation(p, "iFrame");
    u.mouse = gl.GetUniformLocation(p, "iMouse");
    u.date = gl.GetUniformLocation(p, "iDate");
    u.sampleRate = gl.GetUniformLocation(p, "iSampleRate");
    u.channelResolution = gl.GetUniformLocation(p, "iChannelResolution");
    for (int i = 0; i < kChannels; ++i)
        u.channel[i] = gl.GetUniformLocation(p, ("iChannel" + std::to_string(i)).c_str());
    u.block = gl.GetUniformLocation(p, "iBlock");
    u.param = gl.GetUniformLocation(p, "iParam");
    u.origin = gl.GetUniformLocation(p, "vantor_origin");
    u.opaque = gl.GetUniformLocation(p, "vantor_opaque");
    return u;
}

}  // namespace

GLuint LinkShaderProgram(const GlFunctions& gl, const ShaderSource& source, const std::string& path,
                         std::vector<std::string>& messages) {
    std::string log;
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, source.vertex, log);
    if (!vertex) {
        // This stage is the plug-in's own text, so its log is passed on as it is, without mapping
        // to the author's lines.
        messages.push_back(path + ": the driver refuses the plug-in's vertex shader: " + log);
        return 0;
    }
    const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, source.fragment, log);
    if (!fragment) {
        gl.DeleteShader(vertex);
        addLog(messages, log, source, path, "does not compile");
        return 0;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    // Attribute and output locations take effect at link time, so both bindings must come before
    // LinkProgram. Below GLSL 1.30 there is no output variable to bind, as the shader writes
    // gl_FragColor.
    gl.BindAttribLocation(program, 0, kCornerAttribute);
    if (gl.BindFragDataLocation && gl.glslVersion >= 130) gl.BindFragDataLocation(program, 0, kColorOutput);
    gl.LinkProgram(program);
    // Flagged for deletion: they go when the program does.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        addLog(messages, infoLog(gl, program, true), source, path, "does not link");
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

ShaderProgram BuildShaderProgram(const GlFunctions& gl, const std::string& path, std::vector<std::string>& messages) {
    ShaderProgram p;
    std::string text, why;
    if (!ReadShaderFile(path, text, why)) {
        messages.push_back(path + ": " + why);
        return p;
    }
    const ShaderText parts = ReadShaderText(path, text);
    // Stored before the error check, so the caller has the list of files even when program is 0.
    p.sourceFiles = parts.files;  // watched even when they do not read yet
    if (!parts.error.empty()) {
        messages.push_back(parts.error);
        return p;
    }
    const ShaderSource source = AssembleShader(parts, gl.glslVersion);
    const std::string file = SplitShaderName(path).file;  // where a part's channel lines stand
    const GLuint program = LinkShaderProgram(gl, source, path, messages);
    if (!program) return p;
    p.program = program;
    p.uniforms = findUniforms(gl, program);

    // The first kind that matches wins: keyboard, music, buffer, cube map, then plain image.
    // channelSizes holds three floats per channel, so channel 2 uses entries 6, 7 and 8.
    for (int i = 0; i < kChannels; ++i) {
        if (p.uniforms.channel[i] < 0) continue;  // not sampled: no texture needed
        p.usesChannels = true;
        const ChannelImage& image = source.channels[i];
        if (image.keyboard) {
            p.textures[i] = MakeKeyboardTexture(gl);
            p.channelSizes[i * 3] = kKeyboardWidth;
            p.channelSizes[i * 3 + 1] = kKeyboardHeight;
            p.channelSizes[i * 3 + 2] = 1;
            continue;
        }
        if (image.music) {
            // textures[i] stays 0 here, so DeleteShaderProgram() has no music texture to delete.
            p.music[i] = p.readsMusic = true;
            p.channelSizes[i * 3] = kMusicTextureWidth;
            p.channelSizes[i * 3 + 1] = kMusicTextureHeight;
            p.channelSizes[i * 3 + 2] = 1;
            continue;
        }
        if (!image.buffer.empty()) {
            // Only the name and the sampling are noted. The texture and its size change with the
            // viewport, so ShaderPasses supplies them for each drawing.
            p.buffers[i] = image.buffer;
            p.bufferNearest[i] = image.nearest;
            p.bufferRepeat[i] = image.repeat;
            p.readsBuffers = true;
            continue;
        }
        if (!image.cube.empty()) {
            // The target and the face files are recorded before loading, so a failed load still
            // marks the channel as a cube map and still lists its files for watching.
            p.targets[i] = GL_TEXTURE_CUBE_MAP;
            p.channelFiles.insert(p.channelFiles.end(), image.cube.begin(), image.cube.end());
            const ChannelTexture t = LoadCubeTexture(gl, image.cube, &why);
            if (!t.texture) {
                messages.push_back(file + ":" + std::to_string(image.line) + ": iChannel" + std::to_string(i) +
                                   ": cannot load the cube map " + why + "; the channel is black");
                continue;
            }
            p.textures[i] = t.texture;
            p.channelSizes[i * 3] = static_cast<float>(t.width);
            p.channelSizes[i * 3 + 1] = static_cast<float>(t.height);
            p.channelSizes[i * 3 + 2] = 1;
            continue;
        }
        // A channel that is sampled but names nothing keeps texture 0 and size 0, without a
        // message.
        if (image.path.empty()) continue;
        p.channelFiles.push_back(image.path);
        const ChannelTexture t = LoadChannelTexture(gl, image.path, &why);
        if (!t.texture) {
            messages.push_back(file + ":" + std::to_string(image.line) + ": iChannel" + std::to_string(i) +
                               ": cannot load " + image.path + ": " + why + "; the channel is black");
            continue;
        }
        p.textures[i] = t.texture;
        p.channelSizes[i * 3] = static_cast<float>(t.width);
        p.channelSizes[i * 3 + 1] = static_cast<float>(t.height);
        p.channelSizes[i * 3 + 2] = 1;
    }
    return p;
}

// The reset at the end zeroes every handle, so a second call on the same program deletes nothing.
void DeleteShaderProgram(const GlFunctions& gl, ShaderProgram& p) {
    if (p.program) gl.DeleteProgram(p.program);
    for (GLuint& t : p.textures)
        if (t) glDeleteTextures(1, &t);
    p = ShaderProgram{};
}
