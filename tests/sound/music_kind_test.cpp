/*
 * Checks how a music file name maps to a kind: case is ignored and what follows the first period
 * must match whole, so "./data/music.ogg" is judged from its leading period and gets kNone.
 */
#include <gtest/gtest.h>

#include "sound/sound.h"

namespace {
TEST(MusicKind, TheExtensionAfterTheFirstPeriodDecides) {
    const struct {
        const char* name;
        TSound::Kind kind;
    } cases[] = {
        {"data/music.ogg", TSound::kStream}, {"MUSIC.Mp3", TSound::kStream}, {"data\\tune.xmz", TSound::kModule},
        {"a.it", TSound::kModule},           {"a.s3m", TSound::kModule},     {"a.MOD", TSound::kModule},
        {"music.ogg ", TSound::kNone},       {"music.dat", TSound::kNone},   {"./data/music.ogg", TSound::kNone},
        {"my.song.ogg", TSound::kNone},      {"music", TSound::kNone},       {"", TSound::kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(TSound::kindOf(c.name), c.kind) << "'" << c.name << "'";
}
}  // namespace
