// What making and destroying a demo does to the music: nothing, until the demo is loaded.
#include <gtest/gtest.h>

#include "playback/demo.h"
#include "tests/support/fixtures/recording_sound_library.h"

namespace {

// Adding a scene is included because it too must leave the sound library alone.
TEST(DemoLifetime, ANewDemoTouchesNoMusicAndLoadsNoPlugin) {
    RecordingSoundLibrary library;
    TDemo demo(library);
    demo.AddScene("New Scene");
    EXPECT_EQ(demo.plugins().ModuleCount(), 0);
    EXPECT_FALSE(demo.music().Loaded());
    EXPECT_EQ(library.calls, std::vector<std::string>{});
}

TEST(DemoLifetime, DestroyingTheDemoNeitherStopsNorClosesItsMusic) {
    RecordingSoundLibrary library;
    {
        // The inner scope destroys the demo while the library still records, so whatever is logged
        // after the clear comes from the destructor.
        TDemo demo(library);
        demo.AddScene("New Scene");
        demo.controlMusic().Load("music.ogg");
        demo.controlMusic().Play();
        // Proves that loading and playing reached the library; otherwise the empty list below
        // would show nothing.
        ASSERT_FALSE(library.calls.empty());
        library.calls.clear();
    }
    EXPECT_EQ(library.calls, std::vector<std::string>{});
    EXPECT_EQ(library.misuse, std::vector<std::string>{});
}

}  // namespace
