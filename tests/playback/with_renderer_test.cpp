// A demo with a renderer, on an offscreen OpenGL context: the loading screen's steps and the
// matrix bracket around every scene. (What the frames look like is the window's tests' part.)
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "tests/support/fixtures/demo_text.h"
#include "playback/demo.h"
#include "platform/time/tick.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

using Calls = std::vector<PluginCall>;

// A hidden window with a current OpenGL context on SDL's offscreen driver, which needs neither
// an X server nor a GPU. Swaps are counted instead of shown.
class DemoWithRenderer : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 80, 60, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        glClearColor(0, 0, 0, 1);
    }
    void TearDown() override {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    DeviceContext countingSwaps() {
        return {&presented, [](void* counter) { ++*static_cast<int*>(counter); }};
    }
    static GLint depth(GLenum which) {
        GLint value = 0;
        glGetIntegerv(which, &value);
        return value;
    }
    static std::vector<GLfloat> clearColour() {
        std::vector<GLfloat> rgba(4);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, rgba.data());
        return rgba;
    }

    TempWorkDir dir;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int presented = 0;
    uint32_t now = 0;
};

// Three scenes, every line addressed to the mover plug-in, which moves the model-view matrix one
// unit along x per command and records where it then stands; the third scene has no layer of
// its own, so it reads as one empty layer.
const DemoText kThreeScenes{
    .title = "T",
    .loadingText = "Please wait",
    .scenes = {{"A", {{0, 100}}, {{{"mover.so a"}, {"mover.so"}, {}, "L0"}, {{"mover.so b", "mover.so c"}, {}, {}, "L1"}}},
               {"B", {{0, 100}}, {{{"mover.so d"}, {}, {}, "L"}}},
               {"C"}}};

TEST_F(DemoWithRenderer, AFullLoadDrawsTwoFramesPerSceneAndEachFrameRestoresTheMatrices) {
    installTestPlugin("mover.so", "mover.so");
    kThreeScenes.write();
    RecordingSoundLibrary library;
    TDemo demo(library, tickOf(now));
    demo.AddScene("New Scene");
    demo.SetRenderer(countingSwaps());
    ASSERT_TRUE(demo.renderer() != nullptr);
    const GLint modelView = depth(GL_MODELVIEW_STACK_DEPTH), projection = depth(GL_PROJECTION_STACK_DEPTH);

    demo.LoadHeader("data/demo.file");
    demo.LoadFromFile("data/demo.file");
    EXPECT_EQ(demo.loadSteps(), 3);  // one step before each scene read
    EXPECT_EQ(presented, 3);
    EXPECT_EQ(clearColour(), (std::vector<GLfloat>{0.5f, 0.5f, 0.5f, 1.0f}));  // the next frames' background

    clearPluginCalls();
    demo.Prepare();
    EXPECT_EQ(demo.loadSteps(), 6);  // and one after each scene run
    EXPECT_EQ(presented, 6);
    // A loading frame leaves the model-view matrix moved 2 units left, where every scene run
    // by Prepare starts; the layers of a scene see each other's changes, the next scene does not.
    EXPECT_EQ(readPluginCalls(), (Calls{{"mover.so", "ExecuteDLL", "a,0,0 x=-1"},
                                        {"mover.so", "ExecuteDLL", "b,0,1 x=0"},
                                        {"mover.so", "ExecuteDLL", "c,0,1 x=1"},
                                        {"mover.so", "ExecuteDLL", "d,1,0 x=-1"}}));

    demo.Start();
    glLoadIdentity();
    clearPluginCalls();
    now = 500;
    EXPECT_TRUE(demo.PlayFrame());
    EXPECT_EQ(readPluginCalls(), (Calls{{"mover.so", "ExecuteDLL", "a,0,0 x=1"},
                                        {"mover.so", "ExecuteDLL", "b,0,1 x=2"},
                                        {"mover.so", "ExecuteDLL", "c,0,1 x=3"},
                                        {"mover.so", "ExecuteDLL", "d,1,0 x=1"}}));
    EXPECT_EQ(demo.RunScene(-1), 1);  // out of range: still pushed and popped
    EXPECT_EQ(demo.RunScene(3), 1);

    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    EXPECT_EQ(matrix[12], 0.0f);
    EXPECT_EQ(depth(GL_MODELVIEW_STACK_DEPTH), modelView);
    EXPECT_EQ(depth(GL_PROJECTION_STACK_DEPTH), projection);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));  // no stack over- or underflow
}

TEST_F(DemoWithRenderer, DrawsNothingWithoutAnnouncedScenesAndDestroysTheRendererWithTheDemo) {
    DemoText{.title = "T", .loadingText = ""}.write();  // no scenes
    GLuint fontBase = 0;
    {
        RecordingSoundLibrary library;
        TDemo demo(library, tickOf(now));
        demo.AddScene("New Scene");
        demo.SetRenderer(countingSwaps());
        fontBase = demo.renderer()->FontBase;
        demo.LoadFromFile("data/demo.file");
        demo.Prepare();
        demo.DrawLoadingProgress("New Scene");
        EXPECT_EQ(demo.loadSteps(), 0);
        EXPECT_EQ(presented, 0);
        EXPECT_EQ(clearColour(), (std::vector<GLfloat>{0, 0, 0, 1}));  // never turned grey
        ASSERT_NE(fontBase, 0u);
        EXPECT_TRUE(glIsList(fontBase));
    }
    EXPECT_FALSE(glIsList(fontBase));  // the renderer went with the demo
}

}  // namespace
