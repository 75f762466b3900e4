// The shader plug-in's text handling, without OpenGL: reading a script line, finding the channel
// images at the top of a shader, and turning the driver's log into the author's line numbers.
#include <gtest/gtest.h>

#include <vector>

#include "examples/plugins/shader/shader_line.h"
#include "examples/plugins/shader/shader_source.h"
#include "examples/plugins/shader/shader_text.h"

namespace {

// One row of the table below: a script line and what reading it must give. The defaults let a row
// stop early, so a line that must fail gives only its text and false, and one that must parse
// lists just what differs from no parameters and no blend.
struct LineCase {
    const char* text;
    bool parses;
    const char* file = "";
    // Its size is also the parameter count the row expects, so a track needs a 0 here to hold its
    // place.
    std::vector<float> params = {};
    bool blend = false;
    std::vector<const char*> tracks = {};  // each parameter's track, "" for a number
};

// The last two comma fields are the scene and layer, and what stands before them is the file and
// its parameters. In "data/a.frag 0.5 1 -2,0,0" the final 0,0 goes and three numbers stay.
// "data/a.frag 1,2,x" fails because x then falls where the layer belongs. Parameters past the
// eighth are dropped but must still read: ten numbers pass and keep eight, while an x in ninth
// place fails the line.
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
        // The largest number is 3e38 as a float, whose own digits read as the same float.
        {"data/a.frag 3e38,-3.00000001e+38,0,0", true, "data/a.frag", {3e38f, -3e38f}},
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
        {"data/a.frag 3.0001e38,0,0", false},
        {"data/a.frag 1,2,3,4,5,6,7,8,x,0,0", false},
        {"data/a.frag 1,0,one", false},
        {"", false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A new object for each row, so that values left by the row before cannot make a check
        // pass.
        ShaderLine line;
        ASSERT_EQ(ParseShaderLine(c.text, line), c.parses);
        // What a refused line leaves in the object is not checked, so callers have no promise
        // about it.
        if (!c.parses) continue;
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.blend, c.blend);
        // This has to stop the test on a mismatch, because the loop below indexes the row's
        // numbers by paramCount and a larger count would read past their end.
        ASSERT_EQ(line.paramCount, int(c.params.size()));
        // Goes over every slot, not just those in use: the rest must be 0 with no track. For
        // "data/a.frag @glow 0.5,0,0" slot 0 is 0 with track glow, slot 1 is 0.5 without one, and
        // slots 2 and up are 0 and empty.
        for (int i = 0; i < kMaxParams; ++i) {
            EXPECT_EQ(line.params[i], i < line.paramCount ? c.params[size_t(i)] : 0.0f) << "iParam[" << i << "]";
            EXPECT_EQ(line.tracks[i], size_t(i) < c.tracks.size() ? c.tracks[size_t(i)] : "") << "iParam[" << i << "]";
        }
    }
}

TEST(ShaderSource, ChannelImagesComeFromTheCommentsAboveTheCode) {
    // Blank lines count towards the line numbers, so iChannel1 stands at 3 and iChannel0 at 4. The
    // order of the comments does not matter, as the number in the name picks the entry.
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
    // Blanks before the comment, around the colon and at the line's end are dropped; the one
    // inside the file name stays.
    EXPECT_EQ(channels[0].path, "data/my picture.jpg");
    EXPECT_EQ(channels[0].line, 4);
    EXPECT_EQ(channels[1].path, "data/noise.png");
    EXPECT_EQ(channels[1].line, 3);
    // Without a colon the comment is ordinary text and leaves the channel empty.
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
    // A single file gives a list of one and six files a list of six in the order written, so the
    // length tells the two forms apart.
    EXPECT_EQ(channels[2].cube, std::vector<std::string>{"data/sky.png"});
    // The extra parentheses keep the macro from taking the commas between the braces as its own
    // argument separators.
    EXPECT_EQ(channels[3].cube, (std::vector<std::string>{"px.png", "nx.png", "py.png", "ny.png", "pz.png", "nz.png"}));
    // The header declares a cube map's channel as one; the others stay 2D, on every version.
    for (int version : {120, 130, 330}) {
        const std::string fragment = AssembleShader(text, version).fragment;
        EXPECT_NE(fragment.find("uniform samplerCube iChannel2;"), std::string::npos) << version;
        EXPECT_NE(fragment.find("uniform sampler2D iChannel0;"), std::string::npos) << version;
    }
}

// A merged file as collections store one: the lines above the first marker, a Common part, two
// buffers and the Image, channels named in the bracketed form and in the usual one.
const char* const kMerged =
    "// A shader by its author\n"                                                // 1
    "\n"                                                                         // 2
    "// [Common]\n"                                                              // 3
    "#define GAIN 2.0\n"                                                         // 4
    "// [BufferA]\n"                                                             // 5
    "// [iChannel0: BufferA, filter = nearest, wrap = repeat]\n"                 // 6
    "void mainImage(out vec4 c, in vec2 p) { c = texture(iChannel0, p); }\n"     // 7
    "// [Buffer B]\r\n"                                                          // 8
    "// iChannel1: Buffer A\n"                                                   // 9
    "void mainImage(out vec4 c, in vec2 p) { c = vec4(GAIN); }\n"                // 10
    "// [Image]\n"                                                               // 11
    "// [iChannel0: BufferB, filter = mipmap, wrap = clamp]\n"                   // 12
    "// [iChannel1: Keyboard]\n"                                                 // 13
    "// [iChannel2: Organic 1, filter = mipmap, wrap = repeat, vflip = true]\n"  // 14
    "// iChannel3: buffer BufferA nearest\n"                                     // 15
    "void mainImage(out vec4 c, in vec2 p) { c = texture(iChannel0, p) * GAIN; }\n";  // 16

// The same text is read under three names: the bare path for the Image, then with [BufferA] and
// [BufferB]. Each reading keeps the place every line has in the file, which lets a message about
// one part point into the merged file.
TEST(ShaderText, AMergedFileIsReadAsItsPartsEachAtItsOwnLines) {
    const ShaderText image = ReadShaderText("data/m.glsl", kMerged);
    ASSERT_EQ(image.error, "");
    // The file's name without a part; ReadChannelComments takes it further down to turn a name
    // such as BufferA into a part of this file.
    EXPECT_EQ(image.merged, "data/m.glsl");
    // Above the first marker, then Common, then the part itself: never another part.
    std::vector<int> lines;
    for (const ShaderTextLine& l : image.lines) {
        EXPECT_EQ(l.file, "data/m.glsl");
        lines.push_back(l.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(image.text.find("vec4(GAIN)"), std::string::npos);

    const ShaderSource s = AssembleShader(image, 330);
    // The bracketed BufferB becomes the file's path with the part behind it, the same form of name
    // that ReadShaderText accepts.
    EXPECT_EQ(s.channels[0].buffer, "data/m.glsl [BufferB]");
    EXPECT_EQ(s.channels[0].line, 12);
    EXPECT_FALSE(s.channels[0].nearest || s.channels[0].repeat) << "mipmap filters linearly; clamped";
    EXPECT_TRUE(s.channels[1].keyboard);
    EXPECT_EQ(s.channels[2].path, "Organic 1") << "a site's own texture: an image the demo's folder may hold";
    EXPECT_EQ(s.channels[3].buffer, "data/m.glsl [BufferA]");
    EXPECT_TRUE(s.channels[3].nearest);

    const ShaderText a = ReadShaderText("data/m.glsl [BufferA]", kMerged);
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.lines.back().line, 7);
    ChannelImage channels[kChannels];
    // The comments come from the part's own text, not from the joined one where Common stands
    // ahead of it. The line expected below is still counted in the whole file.
    ReadChannelComments(a.own, channels, a.merged);
    EXPECT_EQ(channels[0].buffer, "data/m.glsl [BufferA]") << "a part that reads itself";
    EXPECT_TRUE(channels[0].nearest && channels[0].repeat);
    EXPECT_EQ(channels[0].line, 6);

    // The marker is written "[Buffer B]" and ends in a carriage return, yet the name without the
    // blank finds it.
    const ShaderText b = ReadShaderText("data/m.glsl [BufferB]", kMerged);
    ASSERT_EQ(b.error, "");
    EXPECT_EQ(b.lines.back().line, 10);
    EXPECT_NE(b.text.find("vec4(GAIN)"), std::string::npos);
    ReadChannelComments(b.own, channels, b.merged);
    EXPECT_EQ(channels[1].buffer, "data/m.glsl [BufferA]");

    // Outside a merged file, the names are files as ever.
    ReadChannelComments("// iChannel0: BufferA\n// [iChannel1: BufferB]\nvoid f() {}\n", channels);
    EXPECT_EQ(channels[0].path, "BufferA");
    EXPECT_EQ(channels[1].path, "BufferB");
}

TEST(ShaderText, APartThatIsNotThereIsNamedWithItsFile) {
    struct Case {
        std::string path, text, error;
    };
    std::string twoImages = kMerged;
    twoImages += "// [Image]\n";
    // The wording depends on the file: one that is merged lacks the part "among its parts", while
    // any other is said to be no merged file.
    const std::vector<Case> cases = {
        {"data/m.glsl [BufferC]", kMerged, "data/m.glsl: has no part '// [BufferC]' among its parts"},
        {"data/a.frag [BufferA]", "void mainImage(out vec4 c, in vec2 p) {}\n",
         "data/a.frag: has no part '// [BufferA]': it is no merged file"},
        // Markers with no Image part among them, or parts only mentioned in comments: no merged file.
        {"data/b.glsl [BufferA]", "// [BufferA]\nvoid mainImage(out vec4 c, in vec2 p) {}\n",
         "data/b.glsl: has no part '// [BufferA]': it is no merged file"},
        {"data/c.frag [BufferA]", "//   [Buffer A]\n//    [Image]\n// [Image] : the picture\nvoid main() {}\n",
         "data/c.frag: has no part '// [BufferA]': it is no merged file"},
        {"data/m.glsl", twoImages, "data/m.glsl:17: a second '// [Image]' part"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadShaderText(c.path, c.text).error, c.error) << c.path;
    // A file without markers is read whole, also under its Image name.
    EXPECT_EQ(ReadShaderText("data/a.frag [Image]", "void f() {}\n").error, "");
}

// Checks how a line number in the driver's log is placed: within the header, within the author's
// lines, or after them in the added main.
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
    // A column is kept only for the author's own lines, as in 2:13, and is dropped for the added
    // parts. A leading "ERROR:" moves behind the place, and the empty line at the log's end gives
    // no entry.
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
