/*
 * Sorts a file name by its extension, upcased first so that "tune.Xm" matches ".XM"; no file is
 * opened.
 */
#include "sound/music_kind.h"

#include "common/bytes.h"
#include "common/text_split.h"

TSound::Kind MusicKindFromName(std::string_view fileName) {
    const std::string ext = UpcaseAscii(ExtractExt(fileName));
    if (ext == ".OGG" || ext == ".MP3") return TSound::kStream;
    if (ext == ".IT" || ext == ".XMZ" || ext == ".MOD" || ext == ".XM" || ext == ".S3M") return TSound::kModule;
    return TSound::kNone;
}
