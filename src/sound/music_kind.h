// music_kind.h: what the music player makes of a music file's name.
//
//     MusicKindFromName("data/music.ogg")   -> TSound::kStream
//     MusicKindFromName("data/tune.xmz")    -> TSound::kModule
//     MusicKindFromName("music.ogg ")       -> TSound::kNone   (the blank is part of the extension)
//
// The extension is everything after the first period of the whole name, compared in capitals:
// .OGG and .MP3 open as streams; .IT, .XMZ, .MOD, .XM and .S3M as modules; anything else opens
// nothing ("./data/music.ogg" has the extension "./DATA/MUSIC.OGG").
#pragma once

#include <string_view>

#include "sound/sound.h"

TSound::Kind MusicKindFromName(std::string_view fileName);
