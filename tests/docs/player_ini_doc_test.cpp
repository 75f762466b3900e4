// The README's player.ini against the reader: it reads without a message, as it says.
#include <gtest/gtest.h>

#include "playback/window/player_ini.h"
#include "tests/docs/doc_blocks.h"

namespace {

TEST(PlayerIniDoc, TheReadmesExampleReadsAsItSays) {
    const PlayerIniRead read = ParsePlayerIni(MarkedBlock(ReadDocument(README), "player-ini"));
    EXPECT_TRUE(read.errors.empty()) << read.errors.front();
    PlayerIni expected;
    expected.display = {.screen = Screen::Desktop, .aspect = Aspect::Keep, .vsync = true};
    EXPECT_EQ(read.ini, expected);
}

}  // namespace
