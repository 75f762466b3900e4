// docs/controllers.md against the SDK's library: its annotated example reads as the text says,
// and its problems are the messages the library gives.
#include <gtest/gtest.h>

#include "tests/docs/doc_blocks.h"
#include "vantor2_controllers.h"

namespace {

// Report callback: user is the test's std::string, and a newline after each message makes the
// total comparable with a block of the document.
void collect(void* user, int, const char* message) { *static_cast<std::string*>(user) += std::string(message) + "\n"; }

TEST(ControllersDoc, TheAnnotatedExampleReadsAsItsTextSays) {
    const std::string block = MarkedBlock(ReadDocument(CONTROLLERS_DOC), "controllers: annotated");
    vantor2_controllers* set = vantor2_controllers_create();
    std::string said;
    vantor2_controllers_set_report(set, collect, &said);
    EXPECT_EQ(vantor2_controllers_read_text(set, block.data(), block.size(), "data/controllers.txt"), 0) << said;
    vantor2_track* glow = vantor2_controllers_track(set, "glow");
    // Pairs of milliseconds and expected value. 2250 is halfway to 4500 and gives 0.5; 33500 is
    // halfway from 4500 to 62500 and gives (1 + 0.25) / 2 = 0.625. The value holds at 0.25 up to
    // 63999 and jumps to 0.8 at 64000. The first and last pairs lie outside the keys, where the
    // end values hold.
    const std::pair<double, double> glowAt[] = {{-1000, 0}, {0, 0},       {2250, 0.5}, {4500, 1},    {33500, 0.625},
                                                {62500, 0.25}, {63999, 0.25}, {64000, 0.8}, {100000, 0.8}};
    for (const auto& [ms, value] : glowAt) EXPECT_DOUBLE_EQ(vantor2_track_value(glow, ms), value) << ms;
    EXPECT_EQ(vantor2_track_value(vantor2_controllers_track(set, "camera.z"), 5000), -5);
    vantor2_controllers_destroy(set);
}

TEST(ControllersDoc, TheProblemsAreTheLibrarysMessages) {
    const std::string file =
        "track glow\n"       // 1
        "  2s 0\n"
        "  3s one\n"         // 3
        "  1s 1\n"           // 4
        "  4s 1\n"
        "track b\n"
        "  0s 1 curvy\n"     // 7
        "  1s 2\n"
        "track empty\n"      // 9
        "track c\n"
        "  0s 1\n"
        "track glow\n"       // 12
        "  0s 1\n";
    vantor2_controllers* set = vantor2_controllers_create();
    std::string said;
    vantor2_controllers_set_report(set, collect, &said);
    vantor2_controllers_read_text(set, file.data(), file.size(), "data/controllers.txt");
    // Asked for after the read, so a message about this name, which the text does not hold, comes
    // last in said.
    vantor2_controllers_track(set, "glwo");
    // One comparison of the whole text, so a missing, extra or reordered message fails too.
    EXPECT_EQ(said, MarkedBlock(ReadDocument(CONTROLLERS_DOC), "controllers: problems"));
    vantor2_controllers_destroy(set);
}

}  // namespace
