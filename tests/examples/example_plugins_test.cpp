// The example plug-ins draw what their lines ask for, draw nothing for a malformed line, and
// leave the OpenGL state as they found it either way.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "tests/examples/loaded_plugin.h"
#include "tests/support/displays/player_gl.h"

namespace {

constexpr Rgb kGrey = PlayerGl::kClearGrey;

// The suite shares one PlayerGl, made before its first test and dropped after its last.
// MalformedLines inherits both hooks, so that suite makes and drops its own through the same
// static pointer.
class ExamplePlugins : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gl = std::make_unique<PlayerGl>(); }
    static void TearDownTestSuite() { gl.reset(); }

    // One scene with one line for the plug-in, as the player runs it; checks the state it leaves.
    static Picture drawLine(const LoadedPlugin& plugin, const std::string& text) {
        gl->beginScene();
        // Taken after beginScene, so the scene's own setup does not count as a change; the
        // comparison must likewise come before endScene.
        const GlState before = gl->state();
        plugin.execute(text);
        // EXPECT rather than ASSERT: the scene still has to be ended, and ASSERT cannot be used in
        // a function that returns a value.
        EXPECT_EQ(gl->state(), before) << "after '" << text << "'";
        gl->endScene();
        return gl->readFrame();
    }

    static std::unique_ptr<PlayerGl> gl;
};
std::unique_ptr<PlayerGl> ExamplePlugins::gl;

// Compares channel by channel, the tolerance included; a tolerance of 0 asks for the exact colour.
bool near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The lit rows and columns of a picture: where something other than the background was drawn.
struct Extent {
    // Starts inside out for an 800 by 600 picture, so the first lit pixel sets all four edges. If
    // nothing is lit, left stays greater than right, which callers can test.
    int left = 800, right = -1, top = 600, bottom = -1;
};
// Any difference from the background counts, however faint. The edges are inclusive, so a width is
// right - left + 1.
Extent extentOf(const Picture& p, Rgb background = kGrey) {
    Extent e;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (!near(p.at(x, y), background, 0)) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

struct MalformedLine {
    const char* plugin;
    std::string text;
};

class MalformedLines : public ExamplePlugins, public ::testing::WithParamInterface<MalformedLine> {};

TEST_P(MalformedLines, DrawNothingAndLeaveTheStateAlone) {
    LoadedPlugin plugin(GetParam().plugin);
    // Two seconds into a ten-second block text.so is past its fade in, so its empty picture comes
    // from the refused line and not from the block's start.
    plugin.time("2000");
    plugin.blockInfo("0,10000,2000");
    const Picture frame = drawLine(plugin, GetParam().text);
    EXPECT_EQ(frame.countDifferentFrom(kGrey), 0) << GetParam().plugin << " '" << GetParam().text << "'";
}

// A well-formed line has the plug-in's own fields, then scene and layer: six numbers for
// gradient.so and stars.so, eight for box.so, five for fade.so, and six numbers and the text for
// text.so. The last two fields are taken off first, so "0,0,0,1000,0" leaves fade.so only three of
// its five.
const MalformedLine kMalformedLines[] = {
    // No scene and layer at the end, or none that are numbers.
    {"gradient.so", "1,0,0,0,0,1"},
    {"gradient.so", "1,0,0,0,0,1,0,x"},
    {"gradient.so", ""},
    {"gradient.so", ",,,,,,,"},
    // Too few, too many, or not numbers.
    {"gradient.so", "1,0,0,0,0,0,0"},
    {"gradient.so", "1,0,0,0,0,1,1,0,0"},
    {"gradient.so", "red,0,0,0,0,1,0,0"},
    {"gradient.so", "1,0,0,0,0,1x,0,0"},
    {"gradient.so", "nan,0,0,0,0,1,0,0"},
    {"gradient.so", "1,inf,0,0,0,1,0,0"},
    {"gradient.so", "1e30,0,0,0,0,1,0,0"},
    {"gradient.so", std::string(5000, '1') + ",0,0"},
    {"gradient.so", std::string(200, ',') + "0,0"},
    {"box.so", "1,90,1,0,0,0,0,0,0"},
    {"box.so", "1,90,1,0,0,0,0,-6,1,0,0"},
    {"box.so", "0,90,1,0,0,0,0,-6,0,0"},
    {"box.so", "-1,90,1,0,0,0,0,-6,0,0"},
    {"box.so", "1,fast,1,0,0,0,0,-6,0,0"},
    {"stars.so", "0,10,2,1,1,1,0,0"},
    {"stars.so", "100000,10,2,1,1,1,0,0"},
    {"stars.so", "300,10,0,1,1,1,0,0"},
    {"stars.so", "300,10,2,1,1,0,0"},
    {"text.so", "300,4,0,1,1,1,0,0"},
    {"text.so", "300,0,0,1,1,1,HELLO,0,0"},
    {"text.so", "300,100,0,1,1,1,HELLO,0,0"},
    {"text.so", "300,4,-5,1,1,1,HELLO,0,0"},
    {"text.so", "top,4,0,1,1,1,HELLO,0,0"},
    {"text.so", "HELLO"},
    {"fade.so", "0,0,0,1000,0"},
    {"fade.so", "0,0,0,-1000,0,0,0"},
    {"fade.so", "0,0,0,1000,0,0,0,0"},
    {"fade.so", "0,0,0,1000,,0,0"},
};
// Each row runs as a test of its own with a freshly loaded plug-in. The tests are named by row
// index, so a row inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(ExamplePlugins, MalformedLines, ::testing::ValuesIn(kMalformedLines));

TEST_F(ExamplePlugins, GradientRunsFromTheTopColourToTheBottomColour) {
    LoadedPlugin gradient("gradient.so");
    // The second line is the first with blanks around its fields; both must give the same picture.
    for (const char* line : {"1,0,0,0,0,1,0,0", " 1, 0, 0 , 0,0,1 ,0,0"}) {
        const Picture frame = drawLine(gradient, line);
        EXPECT_TRUE(near(frame.at(400, 0), Rgb{255, 0, 0})) << frame.at(400, 0) << " in '" << line << "'";
        EXPECT_TRUE(near(frame.at(10, 599), Rgb{0, 0, 255})) << frame.at(10, 599);
        // Half way down, red and blue are each at about 255 / 2 = 128, also at the right edge, so
        // the colour depends on the height alone.
        EXPECT_TRUE(near(frame.at(799, 300), Rgb{128, 0, 128}, 4)) << frame.at(799, 300);
    }
}

TEST_F(ExamplePlugins, ABoxDrawnAfterTheBackgroundStandsInFrontOfIt) {
    LoadedPlugin gradient("gradient.so");
    LoadedPlugin box("box.so");
    // Both plug-ins draw in one scene here; drawLine would give each its own, and the box would
    // never meet the gradient.
    gl->beginScene();
    gradient.execute("0,0,1,0,0,1,0,0");
    box.execute("1,0,1,0,0,0,0,-6,0,1");
    gl->endScene();
    const Picture frame = gl->readFrame();
    const Rgb centre = frame.at(400, 300);
    // The box is lit, so its red has only a lower bound. Blue must be exactly 0: any blue would be
    // the gradient showing through.
    EXPECT_GT(centre.r, 100) << centre;
    EXPECT_EQ(centre.b, 0) << centre;
    EXPECT_TRUE(near(frame.at(5, 5), Rgb{0, 0, 255})) << frame.at(5, 5);
}

TEST_F(ExamplePlugins, BoxSizeAndPositionComeFromTheLine) {
    LoadedPlugin box("box.so");
    box.time("0");
    // Speed 0 keeps the box unturned. The three lines differ only in the half edge (0.5 or 1.5)
    // and in x (0 or 2).
    const Extent small = extentOf(drawLine(box, "0.5,0,1,0,0,0,0,-6,0,0"));
    const Extent large = extentOf(drawLine(box, "1.5,0,1,0,0,0,0,-6,0,0"));
    const Extent moved = extentOf(drawLine(box, "0.5,0,1,0,0,2,0,-6,0,0"));
    // Unturned, the front face is a square centred in the picture.
    EXPECT_NEAR((small.left + small.right) / 2.0, 400, 2);
    EXPECT_NEAR((small.top + small.bottom) / 2.0, 300, 2);
    // In perspective the front face of a box of half edge s at depth 6 is 2s / (6 - s) wide.
    const double expectedRatio = (3.0 / 4.5) / (1.0 / 5.5);
    // The widths are in the ratio 0.667 / 0.182, about 3.67; the tolerance takes up the rounding
    // to whole pixels.
    EXPECT_NEAR(double(large.right - large.left) / (small.right - small.left), expectedRatio, 0.05);
    // Moved by 2, the front face runs from x 1.5 to 2.5, clear of the first box's right edge at
    // 0.5. The side that comes into view lies further back and so reaches no higher, which keeps
    // the top row the same.
    EXPECT_GT(moved.left, small.right);
    EXPECT_EQ(moved.top, small.top);
}

// "@name" in place of a number is the controller track at the demo time, in every field and in
// any plug-in; a name the file lacks reads as 0, one that is no track name makes the line unread.
TEST_F(ExamplePlugins, TracksStandInForNumbersAtTheDemoTime) {
    const std::string path = testing::TempDir() + "example_plugins_controllers.txt";
    {
        std::ofstream file(path);
        file << "track top.r\n  0s 0\n  1s 1\ntrack size\n  0s 0.5 step\n  1s 1.5\n";
    }
    LoadedPlugin gradient("gradient.so");
    LoadedPlugin box("box.so");
    gradient.controller(path.c_str());
    box.controller(path.c_str());
    gradient.time("1000");
    EXPECT_TRUE(near(drawLine(gradient, "@top.r,0,0,0,0,@nothing,0,0").at(400, 0), Rgb{255, 0, 0}));
    gradient.time("0");
    EXPECT_TRUE(near(drawLine(gradient, "@top.r,0,0,0,0,1,0,0").at(400, 0), Rgb{0, 0, 0}));
    EXPECT_EQ(drawLine(gradient, "@top r,0,0,0,0,1,0,0").countDifferentFrom(kGrey), 0);

    box.time("999");
    const Extent small = extentOf(drawLine(box, "@size,0,1,0,0,0,0,-6,0,0"));
    box.time("1000");
    const Extent large = extentOf(drawLine(box, "@size,0,1,0,0,0,0,-6,0,0"));
    EXPECT_NEAR(double(large.right - large.left) / (small.right - small.left), (3.0 / 4.5) / (1.0 / 5.5), 0.05);
    // The library stays loaded for the other tests: back to a file that holds nothing.
    std::remove(path.c_str());
    gradient.controller(path.c_str());
    box.controller(path.c_str());
}

TEST_F(ExamplePlugins, BoxTurnsWithTheDemoTimeAtItsSpeedAndIsLit) {
    LoadedPlugin box("box.so");
    box.time("0");
    const Picture still = drawLine(box, "1,90,1,1,1,0,0,-6,0,0");
    box.time("500");
    // 500 ms at 90 degrees a second is the 45 degrees the shading check below relies on.
    const Picture turned = drawLine(box, "1,90,1,1,1,0,0,-6,0,0");
    const Picture unmoving = drawLine(box, "1,0,1,1,1,0,0,-6,0,0");
    EXPECT_NE(still.pixels, turned.pixels);
    EXPECT_EQ(still.pixels, unmoving.pixels) << "speed 0 ignores the time";
    // Turned by 45 degrees, two faces face the light differently: the white box shows two shades.
    const Rgb left = turned.at(370, 300), right = turned.at(430, 300);
    // The samples lie 30 pixels either side of the centre column, where the edge between the two
    // visible faces stands.
    EXPECT_GT(std::abs(int(left.r) - int(right.r)), 10) << left << ' ' << right;
    EXPECT_FALSE(near(left, kGrey)) << left;
}

TEST_F(ExamplePlugins, StarsMoveWithTheDemoTimeAndAreTheSameOnEveryRun) {
    LoadedPlugin stars("stars.so");
    // A second load has its own static data, so equal pictures mean the stars depend on the time
    // and the line alone, not on a random seed or on earlier calls.
    LoadedPlugin again("stars.so");
    stars.time("1000");
    again.time("1000");
    const Picture first = drawLine(stars, "400,20,2,1,1,1,0,0");
    const Picture second = drawLine(again, "400,20,2,1,1,1,0,0");
    EXPECT_GT(first.countDifferentFrom(kGrey), 400);
    EXPECT_EQ(first.pixels, second.pixels);
    stars.time("1500");
    EXPECT_NE(drawLine(stars, "400,20,2,1,1,1,0,0").pixels, first.pixels);
}

TEST_F(ExamplePlugins, TextStandsCentredAtItsHeightWithCommasKept) {
    LoadedPlugin text("text.so");
    // No block info has been sent, and the text is still expected to show; fade.so, by contrast,
    // draws nothing until it has a block.
    const Extent hello = extentOf(drawLine(text, "300,4,0,1,1,0,HELLO,0,0"));
    // Five letters of 5 dots and four gaps of 1 dot, 4 pixels a dot; 7 dots high.
    EXPECT_EQ(hello.right - hello.left + 1, (5 * 6 - 1) * 4);
    EXPECT_EQ(hello.top, 300);
    EXPECT_EQ(hello.bottom, 300 + 7 * 4 - 1);
    EXPECT_NEAR((hello.left + hello.right) / 2.0, 400, 2);
    const Extent longer = extentOf(drawLine(text, "300,4,0,1,1,0,HELLO, WORLD,0,0"));
    // Twelve characters with the comma and the blank: (12 * 6 - 1) * 4 = 284 pixels. Text cut at
    // its comma would come out narrower.
    EXPECT_EQ(longer.right - longer.left + 1, (12 * 6 - 1) * 4);
}

TEST_F(ExamplePlugins, TextScrollsInFromTheRightAndFadesWithItsBlock) {
    LoadedPlugin text("text.so");
    // The fields are the block's start, its end and the time now, in milliseconds, so this is one
    // second in: the left edge has come from 800 to 800 - 100.
    text.blockInfo("10000,20000,11000");
    const Extent scrolled = extentOf(drawLine(text, "100,2,100,1,1,1,SCROLL,0,0"));
    EXPECT_EQ(scrolled.left, 700) << "100 pixels a second, one second into the block";

    text.blockInfo("10000,20000,10000");
    EXPECT_EQ(drawLine(text, "100,2,0,1,1,1,FADE,0,0").countDifferentFrom(kGrey), 0) << "at the block's start";
    // A quarter of a second in, the text is half faded in: white over the grey gives (255 + 128) /
    // 2, about 192.
    text.blockInfo("10000,20000,10250");
    const Picture half = drawLine(text, "100,2,0,1,1,1,FADE,0,0");
    const Extent e = extentOf(half);
    // Stops here if nothing was drawn, since the empty extent's left of 800 lies outside the
    // picture read below.
    ASSERT_LE(e.left, e.right);
    EXPECT_TRUE(near(half.at(e.left, e.top + 2), Rgb{192, 192, 192}, 3)) << half.at(e.left, e.top + 2);
}

TEST_F(ExamplePlugins, FadeCoversThePictureAtTheEdgesOfItsBlock) {
    LoadedPlugin fade("fade.so");
    struct Case {
        const char* block;
        const char* line;
        Rgb expected;
    };
    // A line gives the colour, the fade in and the fade out in milliseconds; 0 means no fade on
    // that side. The expected value mixes the colour with the grey of 128: half black gives 64,
    // half white 128 + 127 / 2 = 191, and the flash, 100 of its 400 ms gone, 128 + 127 * 0.75 =
    // 223.
    const Case cases[] = {
        {"0,10000,0", "0,0,0,1000,0,0,0", {0, 0, 0}},               // fully black at the start
        {"0,10000,500", "0,0,0,1000,0,0,0", {64, 64, 64}},          // half way through the fade in
        {"0,10000,5000", "0,0,0,1000,1000,0,0", kGrey},             // clear in the middle
        {"0,10000,9500", "1,1,1,0,1000,0,0", {191, 191, 191}},      // half way into the fade out
        {"2000,3000,3000", "1,1,1,0,1000,0,0", {255, 255, 255}},    // white at the end
        {"2000,3000,2100", "1,1,1,400,0,0,0", {223, 223, 223}},     // a flash, a quarter gone
    };
    for (const Case& c : cases) {
        fade.blockInfo(c.block);
        const Picture frame = drawLine(fade, c.line);
        EXPECT_TRUE(near(frame.at(0, 0), c.expected, 2)) << frame.at(0, 0) << " at " << c.block;
        // Opposite corners agree, so the fade reaches across the whole picture.
        EXPECT_EQ(frame.at(799, 599), frame.at(0, 0));
    }
}

// On a viewport of another aspect (the whole of a wide screen, or a narrow window) the flat
// plug-ins cover all of it and stretch nothing: the 800 by 600 picture stands centred at the
// viewport's height (or width), and what lies beside it is shown too.
TEST_F(ExamplePlugins, OnAViewportOfAnotherAspectBackgroundsCoverItAndTextKeepsItsShape) {
    struct Case { int x, y, width, height; double scale; };  // glViewport's, from the bottom left
    const Case cases[] = {
        {0, 75, 800, 450, 0.75},   // 16:9
        {250, 0, 300, 600, 0.375}, // 1:2
    };
    LoadedPlugin gradient("gradient.so"), fade("fade.so"), text("text.so");
    fade.blockInfo("0,10000,0");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        glViewport(c.x, c.y, c.width, c.height);
        const int top = 600 - c.y - c.height;
        for (const Picture& frame : {drawLine(gradient, "1,0,0,1,0,0,0,0"), drawLine(fade, "0,0,1,1000,0,0,0")}) {
            const Extent e = extentOf(frame);
            EXPECT_EQ(e.left, c.x);
            EXPECT_EQ(e.right, c.x + c.width - 1);
            EXPECT_EQ(e.top, top);
            EXPECT_EQ(e.bottom, top + c.height - 1);
            EXPECT_EQ(frame.countDifferentFrom(kGrey), c.width * c.height);
        }
        // HELLO at 4 pixels a dot of the picture: 116 by 28 of them, from row 300 of the picture.
        const Extent hello = extentOf(drawLine(text, "300,4,0,1,1,0,HELLO,0,0"));
        EXPECT_NEAR(hello.right - hello.left + 1, 116 * c.scale, 1.5);
        EXPECT_NEAR(hello.bottom - hello.top + 1, 28 * c.scale, 1.5);
        EXPECT_NEAR((hello.left + hello.right) / 2.0, c.x + c.width / 2.0, 1.5);
        const double pictureTop = top + (c.height - 600 * c.scale) / 2;
        EXPECT_NEAR(hello.top, pictureTop + 300 * c.scale, 1.5);
    }
    glViewport(0, 0, 800, 600);
}

TEST_F(ExamplePlugins, BlockAndTimeTextsThatDoNotReadAreNotUsed) {
    LoadedPlugin fade("fade.so");
    EXPECT_EQ(drawLine(fade, "0,0,0,1000,0,0,0").countDifferentFrom(kGrey), 0) << "before any block info";
    fade.blockInfo("0,10000,0");
    // The good block before it would make the picture black. Nothing is drawn, so a malformed
    // block discards the last good one, whereas a malformed time, tested below, leaves the last
    // good time in force.
    fade.blockInfo("0,10000");
    EXPECT_EQ(drawLine(fade, "0,0,0,1000,0,0,0").countDifferentFrom(kGrey), 0) << "after a malformed one";

    LoadedPlugin box("box.so");
    box.time("500");
    const Picture turned = drawLine(box, "1,90,1,1,1,0,0,-6,0,0");
    box.time("soon");
    EXPECT_EQ(drawLine(box, "1,90,1,1,1,0,0,-6,0,0").pixels, turned.pixels) << "keeps the last good time";
}

}  // namespace
