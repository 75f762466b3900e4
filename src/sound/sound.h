// sound.h: the music player: one music file at a time, chosen by its extension.
//
//     TSound sound(library);      // nothing loaded
//     sound.Load("music.ogg");    // .OGG and .MP3 play as streams
//     sound.Play();
//     sound.Load("tune.xm");      // .IT, .XMZ, .MOD, .XM and .S3M play as modules; this first
//                                 // pauses and closes the stream
//
// The extension is everything after the first period of the whole name, compared in capitals;
// any other name opens nothing and leaves FileName as it was. Each Load closes the sound library
// when music was open, and initialises it again for the new file. Destroying the player makes
// no call into the library.
//
// After Load has closed music and opened nothing new, or when an open failed, the fields still
// describe the old or failed music (Loaded is never cleared). The player then keeps every
// closed or empty handle away from the library: Play, Pause and SetTime change their flags as
// usual and skip only the calls that would carry such a handle, or that need the library open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/audio/sound_library.h"

class TSound {
public:
    enum Kind : uint8_t { kNone = 0, kModule = 1, kStream = 2 };

    explicit TSound(SoundLibrary& library) : library_(library) {}
    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;

    // What Load makes of a name: kStream, kModule, or kNone for a name it opens nothing for.
    static Kind kindOf(std::string_view fileName);

    void Load(std::string_view fileName);
    void Play();
    void Pause();
    void SetTime(int32_t milliseconds);  // seeks a stream that is loaded and not playing

    // For a program that moves the demo's time (the preview); the player never calls these. They
    // act below the player's own state: Playing and the handles stay as they are, so the demo's
    // next frame does not start the music again. Music that is not playing is left alone.
    void SetPaused(bool paused);  // silences or resumes the channel the music plays on
    // Puts the music at `milliseconds` (a module on the nearest row). A stream that has played to
    // its end plays again from there. With `paused` it is paused there, also when it had just
    // been started.
    void Seek(int32_t milliseconds, bool paused);
    // For a program that ends the demo with its music (the capture): how long the open stream
    // plays, one pass, in seconds, as the library that opened it knows; 0 for a module, for
    // music that did not open, and when the library does not know.
    double streamLength() const;

    Kind MusicKind() const { return kind_; }
    SoundStream StreamHandle() const { return stream_; }
    SoundSong SongHandle() const { return song_; }
    bool Loaded() const { return loaded_; }
    bool Playing() const { return playing_; }
    const std::string& FileName() const { return fileName_; }

private:
    void closeMusic();

    SoundLibrary& library_;
    Kind kind_ = kNone;
    SoundStream stream_ = 0;
    SoundSong song_ = 0;
    bool loaded_ = false;
    bool playing_ = false;
    std::string fileName_;

    // What the library still holds open, which the fields above do not say.
    bool libraryOpen_ = false;
    bool streamOpen_ = false;
    bool songOpen_ = false;
};
