// The shader plug-in's text handling, without OpenGL: reading a script line, finding the channel
// images at the top of a shader, and turning the driver's log into the author's line numbers.
#include <gtest/gtest.h>

#include <vector>

#include "examples/plugins/shader/shader_line.h"
#include "examples/plugins/shader/shader_source.h"

namespace {

struct LineCase {
    const char* text;
    bool parses;
    const char* file = "";
    std::vector<float> params = {};
    bool blend = false;
    std::vector<const char*> tracks = {};  // each parameter's track, "" for a number
};

TEST(ShaderLine, ReadsTheFileTheNumbersAndTheBlendWord) {
    const LineCase cases[] = {
        {"data/a.frag,0,1", true, "data/a.frag"},
        {"data/a.frag ,0,1", true, "data/a.frag"},
        {"data/a.frag 0.5,1,2,3", true, "data/a.frag", {0.5f, 1}},
        {"data/a.frag 0.5 1 -2,0,0", true, "data/a.frag", {0.5f, 1, -2}},
        {"data/a.frag,0.5,1,0,0", true, "data/a.frag", {0.5f, 1}},
        {"data/a.frag 1, 2 ,blend,0,0", true, "data/a.frag", {1, 2}, true},
        {"data/a.frag blend,0,0", true, "data/a.frag", {}, true},
        {"data/a.frag 1,2,3,4,5,6,7,8,9,10,0,0", true, "data/a.frag", {1, 2, 3, 4, 5, 6, 7, 8}},
        // Tracks in place of numbers, mixed with them.
        {"data/a.frag @glow 0.5,0,0", true, "data/a.frag", {0, 0.5f}, false, {"glow", ""}},
        {"data/a.frag 1,@camera.z,@a-b_2 blend,0,0", true, "data/a.frag", {1, 0, 0}, true, {"", "camera.z", "a-b_2"}},
        {"data/a.frag 1,2,3,4,5,6,7,8,@late,0,0", true, "data/a.frag", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"data/a.frag @,0,0", false},
        {"data/a.frag @gl*w,0,0", false},
        {"data/a.frag @@glow,0,0", false},
        // Nothing to draw: no scene and layer, no name, empty fields, words, numbers a shader
        // cannot take.
        {"data/a.frag", false},
        {"data/a.frag 1,2,x", false},
        {",0,0", false},
        {" data/a.frag,0,0", false},
        {"data/a.frag,,0,0", false},
        {"data/a.frag 1,,2,0,0", false},
        {"data/a.frag 1,red,0,0", false},
        {"data/a.frag 1x,0,0", false},
        {"data/a.frag nan,0,0", false},
        {"data/a.frag inf,0,0", false},
        {"data/a.frag 1e39,0,0", false},
        {"data/a.frag 1,2,3,4,5,6,7,8,x,0,0", false},
        {"data/a.frag 1,0,one", false},
        {"", false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        ShaderLine line;
        ASSERT_EQ(ParseShaderLine(c.text, line), c.parses);
        if (!c.parses) continue;
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.blend, c.blend);
        ASSERT_EQ(line.paramCount, int(c.params.size()));
        for (int i = 0; i < kMaxParams; ++i) {
            EXPECT_EQ(line.params[i], i < line.paramCount ? c.params[size_t(i)] : 0.0f) << "iParam[" << i << "]";
            EXPECT_EQ(line.tracks[i], size_t(i) < c.tracks.size() ? c.tracks[size_t(i)] : "") << "iParam[" << i << "]";
        }
    }
}

TEST(ShaderSource, ChannelImagesComeFromTheCommentsAboveTheCode) {
    const std::string text =
        "// A shader with textures\n"
        "\n"
        "//iChannel1:data/noise.png\n"
        "  // iChannel0 :  data/my picture.jpg  \n"
        "// iChannel7: data/none.png\n"
        "// iChannel2 data/no-colon.png\n"
        "void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n"
        "// iChannel3: data/too-late.png\n";
    ChannelImage channels[kChannels];
    ReadChannelComments(text, channels);
    EXPECT_EQ(channels[0].path, "data/my picture.jpg");
    EXPECT_EQ(channels[0].line, 4);
    EXPECT_EQ(channels[1].path, "data/noise.png");
    EXPECT_EQ(channels[1].line, 3);
    EXPECT_EQ(channels[2].path, "");
    EXPECT_EQ(channels[3].path, "") << "below the first line of code";
}

// Passes and cube maps: the sampling words come last and a file name may hold blanks; six
// faces are separated by commas.
TEST(ShaderSource, BufferAndCubeChannelsReadTheirWords) {
    const std::string text =
        "// iChannel0: buffer data/a pass.frag\n"
        "// iChannel1: buffer data/b.frag repeat nearest\n"
        "// iChannel2: cube data/sky.png\n"
        "// iChannel3: cube px.png, nx.png ,py.png,ny.png, pz.png,nz.png\n"
        "void mainImage(out vec4 c, in vec2 p) { c = texture(iChannel2, vec3(1.0)); }\n";
    ChannelImage channels[kChannels];
    ReadChannelComments(text, channels);
    EXPECT_EQ(channels[0].buffer, "data/a pass.frag");
    EXPECT_FALSE(channels[0].nearest || channels[0].repeat) << "linear and clamped unless said";
    EXPECT_EQ(channels[1].buffer, "data/b.frag");
    EXPECT_TRUE(channels[1].nearest && channels[1].repeat);
    EXPECT_EQ(channels[1].path, "") << "a pass is no image";
    EXPECT_EQ(channels[2].cube, std::vector<std::string>{"data/sky.png"});
    EXPECT_EQ(channels[3].cube, (std::vector<std::string>{"px.png", "nx.png", "py.png", "ny.png", "pz.png", "nz.png"}));
    // The header declares a cube map's channel as one; the others stay 2D, on every version.
    for (int version : {120, 130, 330}) {
        const std::string fragment = AssembleShader(text, version).fragment;
        EXPECT_NE(fragment.find("uniform samplerCube iChannel2;"), std::string::npos) << version;
        EXPECT_NE(fragment.find("uniform sampler2D iChannel0;"), std::string::npos) << version;
    }
}

TEST(ShaderSource, TheLogNamesTheAuthorsLines) {
    const ShaderSource s = AssembleShader("void mainImage(out vec4 c, in vec2 p) {\n  c = vec4(x);\n}", 330);
    ASSERT_EQ(s.authorLines, 3);
    auto generated = [&](int authorLine) { return std::to_string(s.headerLines + authorLine); };
    const std::string log = "0:" + generated(2) + "(13): error: `x' undeclared\n" +       // Mesa
                            "0(" + generated(3) + ") : error C0000: syntax error\n" +       // NVIDIA
                            "ERROR: 0:" + generated(1) + ": 'c' : redefinition\n" +         // AMD, Intel
                            "0:" + generated(4) + "(5): error: no function mainImage\n" +   // in the added main
                            "0:3(1): error: in the header\n" +
                            "a line without a place\n\n";
    const std::vector<std::string> expected = {
        "data/a.frag:2:13: error: `x' undeclared",
        "data/a.frag:3: error C0000: syntax error",
        "data/a.frag:1: ERROR: 'c' : redefinition",
        "data/a.frag: in the added main: error: no function mainImage",
        "data/a.frag: in the added header: error: in the header",
        "data/a.frag: a line without a place",
    };
    EXPECT_EQ(AuthorLog(log, s, "data/a.frag"), expected);
}

}  // namespace
