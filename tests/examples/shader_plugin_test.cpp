// The shader plug-in in a real OpenGL context, as the player calls it: it draws what the shader
// computes from its inputs, draws nothing for what it cannot draw and says why once, picks up a
// changed file, and leaves the OpenGL state as it found it.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/examples/loaded_plugin.h"
#include "tests/support/displays/player_gl.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

constexpr Rgb kGrey = PlayerGl::kClearGrey;

bool near(Rgb a, Rgb b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A shader file whose mainImage body is the given statements.
std::string shader(const std::string& body) {
    return "void mainImage(out vec4 fragColor, in vec2 fragCoord) {\n" + body + "\n}\n";
}

// Everything written to standard error while it lives.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);
    }
    std::string text() {
        restore();
        std::string s;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) s += char(c);
        return s;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    FILE* file_;
    int saved_ = -1;
};

// The alpha the frame being drawn holds at a pixel (x from the left, y from the top).
int alphaAt(int x, int y) {
    GLubyte rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, 599 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[3];
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// What the shader plug-in touches beyond what every plug-in must keep (player_gl.h's GlState).
struct BindingState {
    GLint program = 0, activeUnit = 0, textures[5] = {};
    GLint stencilTest = 0, scissorTest = 0;
    GLint viewport[4] = {}, drawFramebuffer = 0, readFramebuffer = 0;  // which passes draw through
    bool operator==(const BindingState&) const = default;
};

using ActiveTextureFn = void (*)(GLenum);
ActiveTextureFn activeTexture() { return reinterpret_cast<ActiveTextureFn>(SDL_GL_GetProcAddress("glActiveTexture")); }

BindingState bindings() {
    BindingState s;
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeUnit);
    for (int i = 0; i < 5; ++i) {
        activeTexture()(GL_TEXTURE0 + i);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.textures[i]);
    }
    activeTexture()(static_cast<GLenum>(s.activeUnit));
    s.stencilTest = glIsEnabled(GL_STENCIL_TEST);
    s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s.drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &s.readFramebuffer);
    return s;
}

class ShaderPlugin : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gl = std::make_unique<PlayerGl>(); }
    static void TearDownTestSuite() { gl.reset(); }

    // One scene with one line for the plug-in, as the player runs it; checks the state it leaves.
    Picture drawLine(const std::string& text) {
        gl->beginScene();
        const GlState before = gl->state();
        const BindingState bound = bindings();
        plugin.execute(text);
        EXPECT_EQ(gl->state(), before) << "after '" << text << "'";
        EXPECT_EQ(bindings(), bound) << "after '" << text << "'";
        gl->endScene();
        return gl->readFrame();
    }

    static std::unique_ptr<PlayerGl> gl;
    TempWorkDir dir;
    LoadedPlugin plugin{"shader.so"};
};
std::unique_ptr<PlayerGl> ShaderPlugin::gl;

TEST_F(ShaderPlugin, ParametersReachTheShader) {
    writeFile("data/params.frag", shader("fragColor = vec4(iParam[0], iParam[1], iParam[7], 1.0);"));
    struct Case {
        const char* line;
        Rgb centre;
    };
    const Case cases[] = {
        {"data/params.frag 1,0.5,0,0", {255, 128, 0}},
        {"data/params.frag 0.25 1,0,0", {64, 255, 0}},
        {"data/params.frag,0,0", {0, 0, 0}},  // missing ones are 0
        {"data/params.frag 0,0,0,0,0,0,0,1,0.5,0,0", {0, 0, 255}},
    };
    for (const Case& c : cases) {
        const Rgb centre = drawLine(c.line).at(400, 300);
        EXPECT_TRUE(near(centre, c.centre, 1)) << centre << " for '" << c.line << "'";
    }
}

TEST_F(ShaderPlugin, FragCoordOverResolutionRunsLeftToRightOverTheWholeViewport) {
    writeFile("ramp.frag", shader("fragColor = vec4(fragCoord.x / iResolution.x, fragCoord.y / iResolution.y, 0.0, 0.0);"));
    const Picture frame = drawLine("ramp.frag,0,0");
    for (int x : {0, 200, 400, 600, 799}) {
        // Pixel centres: x + 0.5 of 800; the picture's rows count from the top.
        const Rgb top = frame.at(x, 0), bottom = frame.at(x, 599);
        EXPECT_NEAR(top.r, (x + 0.5) / 800 * 255, 1) << "x " << x;
        EXPECT_EQ(top.r, bottom.r);
        EXPECT_NEAR(top.g, 255, 1);
        EXPECT_NEAR(bottom.g, 0, 1);
    }
    EXPECT_EQ(frame.countDifferentFrom(kGrey), 800 * 600) << "drawn everywhere";
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    ASSERT_EQ(alphaBits, 8);
    EXPECT_EQ(alphaAt(400, 300), 255) << "opaque, though the shader's alpha is 0";
}

TEST_F(ShaderPlugin, TimeBlockAndFrameCarryWhatThePluginWasSent) {
    writeFile("times.frag", shader(
        "if (fragCoord.x < 400.0) fragColor = vec4(iTime, iTimeDelta * 10.0, float(iFrame) * 0.25, 1.0) / 10.0;\n"
        "else fragColor = vec4(iBlock, 1.0) / 10.0;"));
    plugin.time("2000");
    plugin.time("2500");
    plugin.blockInfo("1000,8000,2500");
    Picture frame = drawLine("times.frag,0,0");
    // iTime 2.5, iTimeDelta 0.5 s, iFrame 0; iBlock 1, 8, 2.5 seconds.
    EXPECT_TRUE(near(frame.at(100, 300), Rgb{64, 128, 0}, 1)) << frame.at(100, 300);
    EXPECT_TRUE(near(frame.at(700, 300), Rgb{26, 204, 64}, 1)) << frame.at(700, 300);

    plugin.time("2500");  // the next scene of the same frame: the same time, the same delta
    plugin.blockInfo("0,4000,2500");
    plugin.time("bad");   // texts that do not read change nothing
    plugin.blockInfo("0,4000");
    frame = drawLine("times.frag,0,0");
    EXPECT_TRUE(near(frame.at(100, 300), Rgb{64, 128, 6}, 1)) << frame.at(100, 300) << ": iFrame 1";
    EXPECT_TRUE(near(frame.at(700, 300), Rgb{0, 102, 64}, 1)) << frame.at(700, 300);
}

TEST_F(ShaderPlugin, BlendMixesByTheShadersAlpha) {
    writeFile("half.frag", shader("fragColor = vec4(1.0, 0.0, 0.0, 0.25);"));
    EXPECT_TRUE(near(drawLine("half.frag,0,0").at(400, 300), Rgb{255, 0, 0}, 1));
    EXPECT_TRUE(near(drawLine("half.frag blend,0,0").at(400, 300), Rgb{160, 96, 96}, 1));
}

TEST_F(ShaderPlugin, ChannelsSampleTheImagesNamedAtTheTopAndBlackWithoutOne) {
    // Two rows: red on top, blue below; the shader's texture coordinates start at the bottom.
    const unsigned char pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::filesystem::create_directories("data");
    ASSERT_TRUE(stbi_write_png("data/two rows.png", 2, 2, 4, pixels, 8));
    writeFile("tex.frag", "// iChannel1: data/two rows.png\n// iChannel2: data/missing.png\n" +
                              shader("vec2 uv = fragCoord / iResolution.xy;\n"
                                     "fragColor = uv.x < 0.5 ? texture(iChannel1, vec2(0.5, uv.y))\n"
                                     "                       : texture(iChannel2, uv) + texture(iChannel3, uv)\n"
                                     "                         + vec4(iChannelResolution[1].xy / 4.0, 0.0, 0.0);"));
    StderrCapture err;
    const Picture frame = drawLine("tex.frag,0,0");
    const std::string said = err.text();
    // Texel centres at heights 0.75 and 0.25: rows 150 and 450 from the top.
    EXPECT_TRUE(near(frame.at(100, 150), Rgb{255, 0, 0})) << frame.at(100, 150);
    EXPECT_TRUE(near(frame.at(100, 450), Rgb{0, 0, 255})) << frame.at(100, 450);
    // Black channels 2 and 3, and the image's size of 2 by 2.
    EXPECT_TRUE(near(frame.at(700, 300), Rgb{128, 128, 0}, 1)) << frame.at(700, 300);
    EXPECT_NE(said.find("shader.so: tex.frag:2: iChannel2: cannot load data/missing.png"), std::string::npos) << said;
}

// Shaders as collections store them: a byte-order mark, a main of their own with their own
// uniforms, #include of files beside them (each once), and a common part.
TEST_F(ShaderPlugin, FilesAsCollectionsStoreThemDraw) {
    std::filesystem::create_directories("data/lib");
    writeFile("data/bom.frag", "\xEF\xBB\xBF" + shader("fragColor = vec4(1.0, 0.0, 0.0, 1.0);"));
    writeFile("data/own.frag", "#version 330\n"
                               "uniform vec3 iResolution;\n"
                               "void mainImage(out vec4 c, in vec2 p) { c = vec4(0.0, p.x / iResolution.x, 0.0, 1.0); }\n"
                               "// void main() { } in a comment counts for nothing\n"
                               "void main() { mainImage(gl_FragColor, gl_FragCoord.xy); }\n");
    writeFile("data/lib/blue.glsl", "#include \"more.glsl\"\n#include \"blue.glsl\"\nvec4 blue() { return vec4(0.0, 0.0, more(), 1.0); }\n");
    writeFile("data/lib/more.glsl", "float more() { return 1.0; }\n");
    writeFile("data/inc.frag", "#include \"lib/blue.glsl\"\n#include \"lib/more.glsl\"\n" + shader("fragColor = blue();"));
    writeFile("data/common.glsl", "const vec3 kShared = vec3(1.0, 1.0, 0.0);\n");
    writeFile("data/uses_common.frag", "// common: data/common.glsl\n" + shader("fragColor = vec4(kShared, 1.0);"));

    EXPECT_EQ(drawLine("data/bom.frag,0,0").at(400, 300), (Rgb{255, 0, 0}));
    const Picture own = drawLine("data/own.frag,0,0");
    EXPECT_TRUE(near(own.at(400, 300), Rgb{0, 128, 0}, 2)) << own.at(400, 300) << ": its own main, its own uniform";
    EXPECT_EQ(drawLine("data/inc.frag,0,0").at(400, 300), (Rgb{0, 0, 255}));
    EXPECT_EQ(drawLine("data/uses_common.frag,0,0").at(400, 300), (Rgb{255, 255, 0}));
}

// A mistake in an included file is named at that file's own line; one that cannot be read is
// named at the line that includes it.
TEST_F(ShaderPlugin, IncludedFilesMistakesStandAtTheirOwnLines) {
    std::filesystem::create_directories("data");
    writeFile("data/bad.glsl", "float fine() { return 1.0; }\nfloat bad() { return undefined_name; }\n");
    writeFile("data/uses_bad.frag", "\n#include \"bad.glsl\"\n" + shader("fragColor = vec4(bad());"));
    writeFile("data/missing.frag", "// iChannel0: keyboard\n#include \"nope.glsl\"\n" + shader("fragColor = vec4(1.0);"));
    StderrCapture err;
    EXPECT_EQ(drawLine("data/uses_bad.frag,0,0").countDifferentFrom(kGrey), 0);
    EXPECT_EQ(drawLine("data/missing.frag,0,0").countDifferentFrom(kGrey), 0);
    const std::string said = err.text();
    const size_t name = said.find("undefined_name");
    ASSERT_NE(name, std::string::npos) << said;
    const size_t lineStart = said.rfind('\n', name) + 1;
    EXPECT_EQ(said.compare(lineStart, 27, "shader.so: data/bad.glsl:2:"), 0) << said;
    EXPECT_NE(said.find("shader.so: data/missing.frag:2: #include \"nope.glsl\": cannot read it: No such file or directory\n"),
              std::string::npos)
        << said;
}

// The convention's inputs beyond the times: the frame rate from the frame's length, each
// channel's time, and a keyboard with no key down.
TEST_F(ShaderPlugin, TheConventionsOtherInputsAreGiven) {
    writeFile("inputs.frag", "// iChannel2: keyboard\n" +
                                 shader("fragColor = vec4(iFrameRate / 10.0, iChannelTime[3] / 10.0,\n"
                                        "                 iChannelResolution[2].x / 512.0 + texture(iChannel2, vec2(0.5)).r,\n"
                                        "                 1.0);"));
    plugin.time("4000");
    plugin.time("4500");
    // iFrameRate 2 (a frame of 0.5 s), iChannelTime 4.5 s, the keyboard 256 wide and all 0.
    EXPECT_TRUE(near(drawLine("inputs.frag,0,0").at(400, 300), Rgb{51, 115, 128}, 1));
}

// This test program exports no vantor2_music_samples, as an older program would not: the music
// channel is silence, a spectrum of 0 and a waveform of 128, 512 by 2, and that is said once.
TEST_F(ShaderPlugin, WithoutTheProgramsMusicTheMusicChannelIsSilenceAndSaidOnce) {
    writeFile("music.frag", "// iChannel1: music\n" +
                                shader("fragColor = vec4(texture(iChannel1, vec2(0.5 / 512.0, 0.25)).r + iChannelResolution[1].y / 4.0,\n"
                                       "                 texture(iChannel1, vec2(0.5 / 512.0, 0.75)).r,\n"
                                       "                 iChannelResolution[1].x / 2048.0, 1.0);"));
    StderrCapture err;
    for (const char* time : {"1000", "1040"}) {
        plugin.time(time);
        EXPECT_TRUE(near(drawLine("music.frag,0,0").at(400, 300), Rgb{128, 128, 64}, 1)) << time;
    }
    const std::string said = err.text();
    EXPECT_EQ(occurrences(said, "shader.so: the program exports no vantor2_music_samples: channels that read the music are silent\n"), 1)
        << said;
}

TEST_F(ShaderPlugin, AShaderThatDoesNotCompileDrawsNothingAndNamesItsOwnLineOnce) {
    writeFile("data/broken.frag", "// fine\n" + shader("vec3 c = vec3(1.0);\nfragColor = vec4(c, undefined_name);"));
    StderrCapture err;
    EXPECT_EQ(drawLine("data/broken.frag,0,0").countDifferentFrom(kGrey), 0);
    EXPECT_EQ(drawLine("data/broken.frag 1,0,0").countDifferentFrom(kGrey), 0);
    const std::string said = err.text();
    EXPECT_EQ(occurrences(said, "shader.so: data/broken.frag: does not compile"), 1) << said;
    // The complaint names the name and the line of the author's file where it stands.
    const size_t name = said.find("undefined_name");
    ASSERT_NE(name, std::string::npos) << said;
    const size_t lineStart = said.rfind('\n', name) + 1;
    const std::string place = "shader.so: data/broken.frag:4:";
    EXPECT_EQ(said.compare(lineStart, place.size(), place), 0) << said;
}

TEST_F(ShaderPlugin, WhatCannotBeDrawnDrawsNothingAndIsToldOnce) {
    std::filesystem::create_directories("folder.frag");
    writeFile("empty.frag", "");
    writeFile("nul.frag", shader("fragColor = vec4(1.0);") + std::string("\0\x01\xff", 3));
    writeFile("junk.frag", "\x7f" "ELF\x02\x01\x01\xff\xfe{{{{;;;\x80\x81\n#define\n#if\n");
    writeFile("no_main.frag", "float f(float x) { return x; }\n");
    writeFile("version.frag", "#version 330\n" + shader("fragColor = vec4(1.0);"));
    writeFile("good.frag", shader("fragColor = vec4(1.0);"));
    struct Case {
        const char* line;
        const char* told;  // the start of what standard error says; nothing when null
    };
    const Case cases[] = {
        {"missing.frag,0,0", "shader.so: missing.frag: cannot read it: No such file or directory"},
        {"folder.frag,0,0", "shader.so: folder.frag: cannot read it"},
        {"empty.frag,0,0", "shader.so: empty.frag: does not"},
        {"nul.frag,0,0", "shader.so: nul.frag: holds a NUL byte"},
        {"junk.frag,0,0", "shader.so: junk.frag: "},
        {"no_main.frag,0,0", "shader.so: no_main.frag: does not"},
        {"version.frag,0,0", "shader.so: version.frag: does not compile"},
        {"good.frag", nullptr},         // no scene and layer
        {"good.frag 1,x,0,0", nullptr}, // a parameter that is no number
    };
    for (const Case& c : cases) {
        StderrCapture err;
        EXPECT_EQ(drawLine(c.line).countDifferentFrom(kGrey), 0) << c.line;
        EXPECT_EQ(drawLine(c.line).countDifferentFrom(kGrey), 0) << c.line;
        const std::string said = err.text();
        if (!c.told) {
            EXPECT_EQ(said, "") << c.line;
            continue;
        }
        EXPECT_EQ(said.rfind(c.told, 0), 0u) << c.line << ": " << said;
        EXPECT_EQ(occurrences(said, "shader.so: "), occurrences(said, "\n")) << "one line each";
        StderrCapture again;
        drawLine(c.line);
        EXPECT_EQ(again.text(), "") << c.line << ": told only once";
    }
    EXPECT_EQ(drawLine("good.frag,0,0").at(0, 0), (Rgb{255, 255, 255})) << "the plug-in still draws";
}

TEST_F(ShaderPlugin, AChangedFileIsUsedOnTheNextCall) {
    writeFile("data/live.frag", shader("fragColor = vec4(1.0, 0.0, 0.0, 1.0);"));
    EXPECT_EQ(drawLine("data/live.frag,0,0").at(400, 300), (Rgb{255, 0, 0}));

    // Rewritten in place.
    writeFile("data/live.frag", shader("fragColor = vec4(0.0, 1.0, 0.0, 1.0);"));
    EXPECT_EQ(drawLine("data/live.frag,0,0").at(400, 300), (Rgb{0, 255, 0}));

    // Broken: the last build that compiled draws on, and the message says so; then replaced by a
    // renamed file, as editors save.
    writeFile("data/live.frag", shader("fragColor = ;"));
    {
        StderrCapture said;
        EXPECT_EQ(drawLine("data/live.frag,0,0").at(400, 300), (Rgb{0, 255, 0}));
        EXPECT_NE(said.text().find("shader.so: data/live.frag: the last build that compiled draws on until this file compiles\n"),
                  std::string::npos)
            << said.text();
    }
    writeFile("data/live.frag.new", shader("fragColor = vec4(0.0, 0.0, 1.0, 1.0);"));
    std::filesystem::rename("data/live.frag.new", "data/live.frag");
    EXPECT_EQ(drawLine("data/live.frag,0,0").at(400, 300), (Rgb{0, 0, 255}));

    // Missing at first, then created.
    {
        StderrCapture quiet;
        EXPECT_EQ(drawLine("data/later.frag,0,0").countDifferentFrom(kGrey), 0);
    }
    writeFile("data/later.frag", shader("fragColor = vec4(1.0);"));
    EXPECT_EQ(drawLine("data/later.frag,0,0").at(400, 300), (Rgb{255, 255, 255}));
}

TEST_F(ShaderPlugin, TheStateIsLeftAsFoundAlsoWhenItIsNotTheDefault) {
    writeFile("tex.frag", "// iChannel0: none.png\n" + shader("fragColor = texture(iChannel0, vec2(0.5)) + vec4(0.5);"));
    GLuint textures[2];
    glGenTextures(2, textures);
    activeTexture()(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    activeTexture()(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    {
        StderrCapture quiet;
        // drawLine compares every piece of state before and after each call.
        drawLine("tex.frag,0,0");
        drawLine("tex.frag blend,0,0");
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthMask(GL_TRUE);
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    activeTexture()(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(2, textures);
}

}  // namespace

namespace {

// A pass that adds 1/255 to what it drew the frame before, and a shader that shows it.
void writeAccumulator(const std::string& step = "1.0") {
    std::filesystem::create_directories("data");
    writeFile("data/acc.frag", "// iChannel0: buffer data/acc.frag nearest\n" +
                                   shader("fragColor = texture(iChannel0, fragCoord / iResolution.xy) + vec4(" + step +
                                          " / 255.0);"));
    writeFile("data/show.frag", "// iChannel0: buffer data/acc.frag\n" +
                                    shader("fragColor = texture(iChannel0, fragCoord / iResolution.xy);"));
}

class ShaderPasses : public ShaderPlugin {
protected:
    // One frame at `ms`: the line drawn in two scenes, as a demo whose scenes share a shader does.
    Rgb frameAt(long ms, const std::string& line = "data/show.frag,0,0", int x = 400, int y = 300) {
        plugin.time(std::to_string(ms).c_str());
        drawLine(line);
        plugin.time(std::to_string(ms).c_str());
        return drawLine(line).at(x, y);
    }
};

}  // namespace

TEST_F(ShaderPasses, APassThatReadsItselfAddsUpOncePerFrame) {
    writeAccumulator();
    for (int n = 1; n <= 6; ++n) {
        const Rgb c = frameAt(n * 40);
        EXPECT_EQ(c, (Rgb{static_cast<uint8_t>(n), static_cast<uint8_t>(n), static_cast<uint8_t>(n)})) << "frame " << n << ": the first frame read zeros, each frame added once";
    }
}

TEST_F(ShaderPasses, PassesReadThisFramesDrawingOfAnEarlierPassAndTheLastFramesOfALaterOne) {
    std::filesystem::create_directories("data");
    // a runs first (the shader names it first): it reads b's drawing of the frame before; b reads a's of this frame.
    writeFile("data/a.frag", "// iChannel0: buffer data/b.frag nearest\n" +
                                 shader("fragColor = vec4(texture(iChannel0, vec2(0.5)).g + 1.0 / 255.0, 0.0, 0.0, 1.0);"));
    writeFile("data/b.frag", "// iChannel3: buffer data/a.frag nearest\n" +
                                 shader("fragColor = vec4(0.0, texture(iChannel3, vec2(0.5)).r, 0.0, 1.0);"));
    writeFile("data/both.frag", "// iChannel0: buffer data/a.frag\n// iChannel1: buffer data/b.frag\n" +
                                    shader("fragColor = vec4(texture(iChannel0, vec2(0.5)).r, texture(iChannel1, vec2(0.5)).g,\n"
                                           "                 iChannelResolution[1].x / 800.0, 1.0);"));
    for (int n = 1; n <= 4; ++n) {
        const Rgb c = frameAt(n * 40, "data/both.frag,0,0");
        EXPECT_EQ(c, (Rgb{static_cast<uint8_t>(n), static_cast<uint8_t>(n), 255})) << "frame " << n;
    }
}

TEST_F(ShaderPasses, AResizedViewportClearsThePasses) {
    writeAccumulator();
    for (int n = 1; n <= 3; ++n) frameAt(n * 40);
    EXPECT_EQ(frameAt(160), (Rgb{4, 4, 4}));
    // A quarter of the picture, away from its corner: the passes start again from zeros.
    glViewport(100, 50, 400, 300);
    EXPECT_EQ(frameAt(200, "data/show.frag,0,0", 300, 400), (Rgb{1, 1, 1}));
    EXPECT_EQ(frameAt(240, "data/show.frag,0,0", 300, 400), (Rgb{2, 2, 2}));
    glViewport(0, 0, 800, 600);
    EXPECT_EQ(frameAt(280), (Rgb{1, 1, 1}));
}

TEST_F(ShaderPasses, APassWhoseFileBreaksDrawsOnWithItsLastGoodBuild) {
    writeAccumulator();
    frameAt(40);
    EXPECT_EQ(frameAt(80), (Rgb{2, 2, 2}));
    writeFile("data/acc.frag", "// iChannel0: buffer data/acc.frag nearest\n" + shader("fragColor = ;"));
    {
        StderrCapture said;
        EXPECT_EQ(frameAt(120), (Rgb{3, 3, 3})) << "the last good build adds on";
        EXPECT_NE(said.text().find("shader.so: data/acc.frag: does not compile"), std::string::npos) << said.text();
    }
    // Mended as another shader: a new build starts from zeros.
    writeAccumulator("2.0");
    EXPECT_EQ(frameAt(160), (Rgb{2, 2, 2}));
    EXPECT_EQ(frameAt(200), (Rgb{4, 4, 4}));
    // A pass that cannot be read at all is black to the shader that reads it.
    std::filesystem::remove("data/acc.frag");
    StderrCapture quiet;
    EXPECT_EQ(frameAt(240), (Rgb{6, 6, 6})) << "removed while the last good build draws on";
    writeFile("data/gone.frag", "// iChannel0: buffer data/none.frag\n" + shader("fragColor = texture(iChannel0, vec2(0.5)) + vec4(0.5);"));
    EXPECT_EQ(frameAt(280, "data/gone.frag,0,0"), (Rgb{128, 128, 128}));
}

// A merged file: its Common part before each pass, Buffer A adding to its own last frame, the
// Image reading it; another file reads the same part by its name. A mistake in a part is said at
// the merged file's own line.
TEST_F(ShaderPasses, AMergedFilesPartsRunAsPassesAndSayTheirMistakesAtTheFilesLines) {
    std::filesystem::create_directories("data");
    const std::string merged =
        "// [Common]\n"
        "const float kStep = 1.0 / 255.0;\n"
        "// [BufferA]\n"
        "// [iChannel0: BufferA, filter = nearest, wrap = clamp]\n" +
        shader("fragColor = texture(iChannel0, fragCoord / iResolution.xy) + vec4(kStep);") +
        "// [Image]\n"
        "// [iChannel2: BufferA, filter = linear, wrap = clamp]\n" +
        shader("fragColor = texture(iChannel2, fragCoord / iResolution.xy);");
    writeFile("data/merged.glsl", merged);
    writeFile("data/other.frag", "// iChannel0: buffer data/merged.glsl [BufferA]\n" +
                                     shader("fragColor = texture(iChannel0, vec2(0.5)) * 2.0;"));
    for (int n = 1; n <= 4; ++n) {
        const uint8_t v = static_cast<uint8_t>(n);
        EXPECT_EQ(frameAt(n * 40, "data/merged.glsl,0,0"), (Rgb{v, v, v})) << "frame " << n;
    }
    const uint8_t twice = 8;  // one drawing of the part a frame, whichever file reads it
    EXPECT_EQ(frameAt(160, "data/other.frag,0,0"), (Rgb{twice, twice, twice}));

    writeFile("data/broken.glsl", "// [Common]\nfloat k = 1.0;\n// [BufferA]\n" + shader("fragColor = vec4(missing_name);") +
                                      "// [Image]\n// [iChannel0: BufferA]\n" + shader("fragColor = texture(iChannel0, vec2(0.5));"));
    StderrCapture err;
    frameAt(40, "data/broken.glsl,0,0");
    const std::string said = err.text();
    EXPECT_NE(said.find("shader.so: data/broken.glsl [BufferA]: does not compile:"), std::string::npos) << said;
    EXPECT_NE(said.find("shader.so: data/broken.glsl:5:"), std::string::npos) << said;
    EXPECT_EQ(occurrences(said, "missing_name"), 1) << said;
}

// Passes as the convention has them: a merged file's parts run in A-D order whichever is named
// first, and a pass keeps the alpha it writes.
TEST_F(ShaderPasses, MergedPartsRunFromAToDAndAPassKeepsItsAlpha) {
    std::filesystem::create_directories("data");
    // The Image names only B; B reads A of this frame, which needs A drawn before B.
    writeFile("data/order.glsl", "// [BufferA]\n" + shader("fragColor = vec4(0.5, 0.0, 0.0, 1.0);") +
                                     "// [BufferB]\n// [iChannel0: BufferA, filter = nearest, wrap = clamp]\n" +
                                     shader("fragColor = texture(iChannel0, vec2(0.5));") +
                                     "// [Image]\n// [iChannel0: BufferB, filter = nearest, wrap = clamp]\n" +
                                     shader("fragColor = texture(iChannel0, vec2(0.5));"));
    EXPECT_TRUE(near(frameAt(40, "data/order.glsl,0,0"), Rgb{128, 0, 0})) << "frame 1 shows A through B";
    writeFile("data/alpha.frag", shader("fragColor = vec4(0.0, 0.0, 0.0, 0.25);"));
    writeFile("data/shows_alpha.frag", "// iChannel0: buffer data/alpha.frag nearest\n" +
                                           shader("fragColor = vec4(texture(iChannel0, vec2(0.5)).a, 0.0, 0.0, 1.0);"));
    EXPECT_TRUE(near(frameAt(80, "data/shows_alpha.frag,0,0"), Rgb{64, 0, 0}));
}

// A cube map's six faces, each sampled along its own axis; the side faces keep the picture's top
// up. Each face is 2 by 2 texels: its own colour on top, a darker one below.
TEST_F(ShaderPlugin, ACubeMapSamplesEachFaceAlongItsDirection) {
    const unsigned char faces[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    std::vector<unsigned char> strip(12 * 2 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 12; ++x)
            for (int k = 0; k < 4; ++k)
                strip[(y * 12 + x) * 4 + k] = k == 3 ? 255 : static_cast<unsigned char>(faces[x / 2][k] / (y ? 2 : 1));
    std::filesystem::create_directories("data/faces");
    ASSERT_TRUE(stbi_write_png("data/sky.png", 12, 2, 4, strip.data(), 12 * 4));
    const char* names[6] = {"px", "nx", "py", "ny", "pz", "nz"};
    std::string six;
    for (int f = 0; f < 6; ++f) {
        std::vector<unsigned char> face(16);
        for (int t = 0; t < 4; ++t)
            for (int k = 0; k < 4; ++k) face[t * 4 + k] = strip[((t / 2) * 12 + f * 2 + t % 2) * 4 + k];
        const std::string name = std::string("data/faces/") + names[f] + ".png";
        ASSERT_TRUE(stbi_write_png(name.c_str(), 2, 2, 4, face.data(), 8));
        six += (f ? ", " : "") + name;
    }
    // Twelve rows of the picture: the six directions, each leaning towards its face's top, then
    // its bottom; the top of +Y lies towards -Z, that of -Y towards +Z.
    const std::string body =
        "float row = floor(fragCoord.y / iResolution.y * 12.0), face = floor(row / 2.0);\n"
        "float lean = mod(row, 2.0) < 0.5 ? 0.5 : -0.5;\n"
        "vec3 d = face < 0.5 ? vec3(1.0, lean, 0.0) : face < 1.5 ? vec3(-1.0, lean, 0.0)\n"
        "       : face < 2.5 ? vec3(0.0, 1.0, -lean) : face < 3.5 ? vec3(0.0, -1.0, lean)\n"
        "       : face < 4.5 ? vec3(0.0, lean, 1.0) : vec3(0.0, lean, -1.0);\n"
        "fragColor = texture(iChannel1, d);";
    writeFile("strip.frag", "// iChannel1: cube data/sky.png\n" + shader(body));
    writeFile("six.frag", "// iChannel1: cube " + six + "\n" + shader(body));
    for (const char* line : {"strip.frag,0,0", "six.frag,0,0"}) {
        const Picture frame = drawLine(line);
        for (int face = 0; face < 6; ++face) {
            const Rgb full{faces[face][0], faces[face][1], faces[face][2]};
            const Rgb dark{static_cast<uint8_t>(faces[face][0] / 2), static_cast<uint8_t>(faces[face][1] / 2),
                           static_cast<uint8_t>(faces[face][2] / 2)};
            // Rows count from the picture's bottom; the picture's from its top.
            const Rgb top = frame.at(400, 599 - face * 100 - 25), bottom = frame.at(400, 599 - face * 100 - 75);
            EXPECT_TRUE(near(top, full)) << line << " face " << face << ": " << top;
            EXPECT_TRUE(near(bottom, dark)) << line << " face " << face << ": " << bottom;
        }
    }
}
