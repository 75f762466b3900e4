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
