// The renderer in a real OpenGL context: text placement and font coverage read back as pixels,
// matrix and attribute state around DrawText, and DrawBox's faces through OpenGL feedback.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/displays/gl_test_window.h"
#include "renderers/gl_state.h"
#include "renderers/renderer_gl.h"

namespace {

// Each test gets its own window, OpenGL context and renderer, so lists, matrices and attributes
// that one test changes do not reach the next.
class RendererGL : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp makes the framework skip the test body, so no test draws
        // without a context.
        ASSERT_TRUE(gl.ok()) << gl.error();
        renderer = std::make_unique<TRendererGL>(gl.deviceContext());
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Draws one text on a freshly cleared picture and returns the pixels. The clear colour is the
    // black from SetUp, so two images can be compared whole.
    Image textImage(const std::string& text, int x = 100, int y = 200) {
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->DrawText(x, y, text.c_str());
        return gl.capture();
    }

    // Declared before the renderer because members are destroyed in reverse order: the renderer
    // frees its font lists while the context still exists.
    GLTestWindow gl;
    std::unique_ptr<TRendererGL> renderer;
};

// The bars around a picture that keeps its aspect go black whatever a plug-in left behind (its
// clear colour, a scissor of its own, a colour mask), the picture is not touched, and that state
// is the plug-in's again afterwards.
TEST_F(RendererGL, ClearOutsideTheViewportBlacksOnlyTheBarsAndKeepsTheState) {
    constexpr Rgb kRed{255, 0, 0};
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(10, 10, 20, 20);
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);

    ClearOutsideViewport({100, 50, 600, 450}, 800, 600);  // bars on all four sides

    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(std::vector<int>(mask, mask + 4), (std::vector<int>{0, 1, 1, 1}));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{10, 10, 20, 20}));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(std::vector<float>(clear, clear + 4), (std::vector<float>{1, 0, 0, 1}));

    const Image image = gl.capture();
    const Box picture{100, 600 - 50 - 450, 699, 600 - 50 - 1};  // rows from the top
    EXPECT_EQ(image.count(kRed, picture), 600 * 450);
    EXPECT_EQ(image.count(kBlack, {0, 0, 799, 599}), 800 * 600 - 600 * 450);
}

TEST_F(RendererGL, TextStandsOnTheBaselineAtItsPosition) {
    const Image image = textImage("H", 100, 200);
    // Box edges are inclusive rows and columns counted from the top left, so a glyph standing on
    // baseline 200 has 199 as its last row.
    const Box h = image.boundsOf(kWhite);
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(h.bottom, 199) << "the raster position is the baseline: the glyph ends just above row 200";
    EXPECT_GE(h.left, 100);
    EXPECT_LE(h.left, 102) << "a capital H starts at the raster position, give or take its bearing";
    EXPECT_GE(h.height(), 8) << "a character height of 12 pixels makes capitals about 9 high";
    EXPECT_LE(h.height(), 10);
    // Nothing but white and the cleared black: one-bit glyphs, no blending.
    EXPECT_EQ(image.count(kWhite, {0, 0, 799, 599}) + image.count(kBlack, {0, 0, 799, 599}), 800 * 600);
}

TEST_F(RendererGL, RasterPositionIsInOverlayUnitsWhateverTheViewport) {
    struct Case { int viewportW, viewportH, x, y; float windowX, windowY; };
    // Overlay units are 800 x 600 with y running down, while window coordinates run up. For (10,
    // 50) a full viewport gives y = 600 - 50 = 550; a 400 x 300 one halves both, giving 5 and 275.
    // The last row puts the position on the lower edge, which must not be clipped away.
    const Case cases[] = {
        {800, 600, 10, 50, 10, 550},
        {400, 300, 10, 50, 5, 275},
        {800, 600, 0, 600, 0, 0},
    };
    for (const Case& c : cases) {
        glViewport(0, 0, c.viewportW, c.viewportH);
        renderer->Begin2D();
        glRasterPos2f(static_cast<float>(c.x), static_cast<float>(c.y));
        GLfloat position[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        renderer->End2D();
        EXPECT_FLOAT_EQ(position[0], c.windowX) << c.viewportW << "x" << c.viewportH;
        EXPECT_FLOAT_EQ(position[1], c.windowY) << c.viewportW << "x" << c.viewportH;
    }
}

TEST_F(RendererGL, DrawTextLeavesMatricesModeAndListBaseAsTheyWere) {
    // A perspective-like projection and a translated model view, each one level deep.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -0.75, 0.75, 1, 100);
    // The push copies the top matrix, so a projection pop too many would leave the same matrix on
    // top; the stack depth read below is what reveals it.
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, -3);
    glPushMatrix();
    glRotatef(30, 0, 0, 1);
    // A base other than the default 0, so that resetting it instead of restoring it would be
    // noticed.
    glListBase(7);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 0, 0);

    // Gathers what must survive a call: the top projection matrix in elements 0 to 15, the model
    // view in 16 to 31, then both stack depths and the list base.
    auto state = [] {
        std::array<GLfloat, 32> m{};
        glGetFloatv(GL_PROJECTION_MATRIX, m.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data() + 16);
        GLint depths[3];
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depths[0]);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depths[1]);
        glGetIntegerv(GL_LIST_BASE, &depths[2]);
        return std::make_pair(m, std::array<GLint, 3>{depths[0], depths[1], depths[2]});
    };
    const auto before = state();
    // The empty text comes first and has to leave the same state as a real one. Red was set once,
    // before the loop, so it is the empty text that must turn the colour white; texturing is
    // switched on again after each pass so that each text has to switch it off.
    for (const char* text : {"", "FPS: 60"}) {
        renderer->DrawText(10, 50, text);
        EXPECT_EQ(state(), before) << "'" << text << "'";
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(std::vector<GLfloat>(colour, colour + 3), std::vector<GLfloat>({1, 1, 1})) << "stays white";
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        glEnable(GL_TEXTURE_2D);
    }
    // OpenGL keeps an error flag until it is read, so this one check covers the calls above it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Each sample puts one byte between A and B, so its advance shows as a shift of B against the
// plain "AB". The literals are split before the B because a hex escape would otherwise take B as
// another hex digit.
TEST_F(RendererGL, FontCoversEveryByteTheFaceHasAGlyphFor) {
    const Image base = textImage("AB");
    // Letters past 'w', Windows-1252 bytes above 127: each draws and pushes 'B' to the right.
    for (const char* text : {"AxB", "AyB", "AzB", "A~B", "A\x80" "B", "A\xE9" "B", "A\xDF" "B", "A\xFF" "B"}) {
        const Image image = textImage(text);
        EXPECT_GT(image.count(kWhite, {0, 0, 799, 599}), base.count(kWhite, {0, 0, 799, 599})) << text;
        EXPECT_GT(image.boundsOf(kWhite).right, base.boundsOf(kWhite).right) << text;
    }
    // Control codes, DEL and the five unassigned codes draw nothing and do not move the position.
    for (const char* text : {"A\x01" "B", "A\x1F" "B", "A\x7F" "B", "A\x81" "B", "A\x8D" "B", "A\x8F" "B",
                             "A\x90" "B", "A\x9D" "B"}) {
        // Whole images are compared, so a stray pixel or a shift of B by a single column fails.
        EXPECT_EQ(textImage(text), base) << "byte " << int(static_cast<unsigned char>(text[1]));
    }
    // A blank draws nothing but advances.
    const Image spaced = textImage("A B");
    EXPECT_EQ(spaced.count(kWhite, {0, 0, 799, 599}), base.count(kWhite, {0, 0, 799, 599}));
    EXPECT_GT(spaced.boundsOf(kWhite).right, base.boundsOf(kWhite).right);
}

TEST_F(RendererGL, NoByteRunsADisplayListOutsideTheFont) {
    // Lists a plug-in might have made right before and after the font's block: they paint red.
    const GLuint before = renderer->FontBase - 1;
    const GLuint after = glGenLists(200);
    ASSERT_NE(after, 0u);
    for (GLuint list : {before, after, after + 1, after + 100}) {
        // GL_COMPILE records the commands without running them, so red can appear only if drawing
        // text calls one of these lists.
        glNewList(list, GL_COMPILE);
        glColor3f(1, 0, 0);
        glRectf(-1, -1, 1, 1);
        glEndList();
    }
    std::string everyByte;
    // Starts at 1 because a zero byte would end the C string that DrawText receives.
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    const Image image = textImage(everyByte, 0, 300);
    EXPECT_EQ(image.count({255, 0, 0}, {0, 0, 799, 599}), 0);
    EXPECT_GT(image.count(kWhite, {0, 0, 799, 599}), 0);
}

TEST_F(RendererGL, AFontWithoutListsDrawsNoTextAndRunsNoOtherList) {
    // glGenLists fails between glBegin and glEnd, as it would when out of memory: the font gets
    // no lists and its base stays 0.
    renderer.reset();
    // The order matters: the fixture's renderer is gone first, which frees its list names, and the
    // new one is built inside the glBegin pair, where glGenLists returns 0 and records
    // GL_INVALID_OPERATION.
    glBegin(GL_POINTS);
    TRendererGL failed(gl.deviceContext());
    glEnd();
    // Read after glEnd, since glGetError is itself not allowed inside the pair. Reading also
    // clears the flag, so the check at the end sees errors from the later calls.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    ASSERT_EQ(failed.FontBase, 0u);

    // Lists 1 to 255, as plug-ins made them once the font's names were free: each paints red.
    for (GLuint list = 1; list < 256; ++list) {
        // With a base of 0, byte b would call list b, so lists 1 to 255 catch each byte of the
        // string below.
        glNewList(list, GL_COMPILE);
        glColor3f(1, 0, 0);
        glRectf(-1000, -1000, 1000, 1000);
        glEndList();
    }
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    glClear(GL_COLOR_BUFFER_BIT);
    failed.DrawText(0, 300, everyByte.c_str());
    // All 480,000 pixels must be black, which rules out white glyphs as well as red rectangles.
    EXPECT_EQ(gl.capture().count(kBlack, {0, 0, 799, 599}), 800 * 600);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteLists(1, 255);
}

// DrawBox's vertices read back through feedback. Six coloured lights make a vertex's colour name
// its normal: +x red 0.5, -x red 0.25, +y green 0.5, -y green 0.25, +z blue 0.5, -z blue 0.25.
struct FedVertex { float x, y, z, r, g, b, s, t; };

// Returns the vertices of a box in drawing order. With identity matrices object space equals clip
// space, so half sizes must stay within 1 or clipping would alter the polygons. Culling is off
// because feedback comes after it and culled faces would be missing.
std::vector<FedVertex> feedBox(float hx, float hy, float hz, TRendererGL& renderer) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, 800, 600);
    glDisable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    const GLfloat black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    // Each row is a light position followed by its diffuse colour. The fourth position value is 0,
    // which makes the light directional, and a face turned away from it gets nothing, so one light
    // alone colours each axis-aligned normal.
    const GLfloat lights[6][8] = {
        {1, 0, 0, 0, 0.5f, 0, 0, 1},  {-1, 0, 0, 0, 0.25f, 0, 0, 1}, {0, 1, 0, 0, 0, 0.5f, 0, 1},
        {0, -1, 0, 0, 0, 0.25f, 0, 1}, {0, 0, 1, 0, 0, 0, 0.5f, 1},  {0, 0, -1, 0, 0, 0, 0.25f, 1},
    };
    for (int i = 0; i < 6; ++i) {
        glEnable(GL_LIGHT0 + i);
        glLightfv(GL_LIGHT0 + i, GL_POSITION, lights[i]);
        glLightfv(GL_LIGHT0 + i, GL_DIFFUSE, lights[i] + 4);
        glLightfv(GL_LIGHT0 + i, GL_AMBIENT, black);
    }
    std::vector<GLfloat> buffer(4096);
    // Must be set before feedback mode is entered. Six quads take 6 x (2 + 4 x 12) = 300 values
    // and twelve triangles 12 x (2 + 3 x 12) = 456, well within 4096.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    renderer.DrawBox(hx, hy, hz);
    // Leaving feedback mode returns the number of values written, or a negative number on
    // overflow, in which case the loop below does not run.
    const GLint used = glRenderMode(GL_RENDER);
    glDisable(GL_LIGHTING);

    // Polygons as they come, each vertex x y z w, r g b a, s t r q; back to object space.
    std::vector<FedVertex> vertices;
    for (GLint i = 0; i < used;) {
        if (buffer[i] != GL_POLYGON_TOKEN) { ++i; continue; }
        const int n = static_cast<int>(buffer[i + 1]);
        for (int k = 0; k < n; ++k) {
            const GLfloat* v = &buffer[i + 2 + k * 12];
            // Undoes the viewport mapping: x = 0.8 arrives as (0.8 + 1) x 400 = 720, and 720 / 400
            // - 1 gives 0.8 again. Depth arrives in 0 to 1. The skipped entries are w, alpha, r
            // and q.
            vertices.push_back({v[0] / 400 - 1, v[1] / 300 - 1, v[2] * 2 - 1, v[4], v[5], v[6], v[8], v[9]});
        }
        i += 2 + n * 12;
    }
    return vertices;
}

TEST_F(RendererGL, DrawBoxHasTheSixFacesInOrderWithNormalsAndTextureCoordinates) {
    // Three different half sizes, so that swapped axes cannot pass unnoticed.
    const float X = 0.8f, Y = 0.5f, Z = 0.25f;
    struct Corner { float s, t, x, y, z; };
    struct Face { float r, g, b; Corner corners[4]; };
    const Face faces[6] = {
        {0, 0, 0.5f, {{0, 0, -X, -Y, Z}, {1, 0, X, -Y, Z}, {1, 1, X, Y, Z}, {0, 1, -X, Y, Z}}},
        {0, 0, 0.25f, {{1, 0, -X, -Y, -Z}, {1, 1, -X, Y, -Z}, {0, 1, X, Y, -Z}, {0, 0, X, -Y, -Z}}},
        {0, 0.5f, 0, {{0, 0, -X, Y, -Z}, {0, 1, -X, Y, Z}, {1, 1, X, Y, Z}, {1, 0, X, Y, -Z}}},
        {0, 0.25f, 0, {{1, 1, -X, -Y, -Z}, {0, 1, X, -Y, -Z}, {0, 0, X, -Y, Z}, {1, 0, -X, -Y, Z}}},
        {0.5f, 0, 0, {{1, 0, X, -Y, -Z}, {1, 1, X, Y, -Z}, {0, 1, X, Y, Z}, {0, 0, X, -Y, Z}}},
        {0.25f, 0, 0, {{0, 0, -X, -Y, -Z}, {1, 0, -X, -Y, Z}, {1, 1, -X, Y, Z}, {0, 1, -X, Y, -Z}}},
    };
    const std::vector<FedVertex> fed = feedBox(X, Y, Z, *renderer);
    // A quad may come back whole or as two triangles; either way 4 or 6 vertices per face.
    ASSERT_TRUE(fed.size() == 24 || fed.size() == 36) << fed.size();
    const size_t perFace = fed.size() / 6;
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    for (int f = 0; f < 6; ++f) {
        // Marks the corners met. Split into two triangles, a face repeats two of its corners, so
        // counting vertices would not show that all four are there.
        std::array<bool, 4> seen{};
        for (size_t k = 0; k < perFace; ++k) {
            const FedVertex& v = fed[f * perFace + k];
            EXPECT_TRUE(near(v.r, faces[f].r) && near(v.g, faces[f].g) && near(v.b, faces[f].b))
                << "face " << f + 1 << " vertex " << k << ": normal colour " << v.r << " " << v.g << " " << v.b;
            bool matched = false;
            // Corners are looked up by position, not by sequence, because a driver may split a
            // quad along either diagonal.
            for (int c = 0; c < 4; ++c) {
                const Corner& corner = faces[f].corners[c];
                if (near(v.x, corner.x) && near(v.y, corner.y) && near(v.z, corner.z)) {
                    matched = true;
                    seen[c] = true;
                    EXPECT_TRUE(near(v.s, corner.s) && near(v.t, corner.t))
                        << "face " << f + 1 << " corner " << c << ": (" << v.s << ", " << v.t << ")";
                }
            }
            EXPECT_TRUE(matched) << "face " << f + 1 << " vertex at " << v.x << " " << v.y << " " << v.z;
        }
        EXPECT_EQ(seen, (std::array<bool, 4>{true, true, true, true})) << "face " << f + 1;
    }
}

TEST_F(RendererGL, FlatBoxCoversItsRectangleInTheCurrentColour) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -1.5, 1.5, -1, 1);  // 200 pixels per unit
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    // At 200 pixels per unit the half width 1 reaches 200 pixels either side of column 400, and
    // the half height 0.5 reaches 100 either side of row 300, hence the inclusive edges below.
    renderer->DrawBox(1, 0.5f, 0);
    const Box box = gl.capture().boundsOf(kWhite);
    EXPECT_EQ(box.left, 200);
    EXPECT_EQ(box.right, 599);
    EXPECT_EQ(box.top, 200);
    EXPECT_EQ(box.bottom, 399);
}

TEST_F(RendererGL, ClearScreenClearsWithTheSetColourAndResetsTheMatrix) {
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(3, 4, 5);
    renderer->ClearScreen();
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // Matrices are read column by column; the translation would show as 3, 4, 5 in elements 12 to
    // 14.
    EXPECT_EQ(std::vector<GLfloat>(m, m + 16),
              std::vector<GLfloat>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    // 0.5 x 255 = 127.5, stored as 128.
    EXPECT_EQ(gl.capture().at(400, 300), (Rgb{128, 128, 128}));
}

}  // namespace
