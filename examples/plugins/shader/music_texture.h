// music_texture.h: the music as the convention's sound texture, for "// iChannelN: music".
//
//     MusicTexture music;
//     GLuint t = music.texture(timeMs);     // 512 by 2: row 0 the spectrum, row 1 the waveform
//
// The samples come from the program that loaded the plug-in (vantor2_music_samples,
// sdk/vantor2_music.h), looked up once. The texture is built once per demo time, as the passes
// are: the lines and scenes of one frame share it, and a paused preview keeps its picture.
// Without the program's function (a program that exports none) it holds silence, which is said
// once on standard error. The value is in the red channel (green and blue 0, alpha 1), sampled
// linearly and clamped at the edges. Texels as music_spectrum.h makes them.
#pragma once

#include <GL/gl.h>

#include "gl_functions.h"
#include "vantor2_music.h"

class MusicTexture {
public:
    GLuint texture(long timeMs);  // on the current context

private:
    GLuint texture_ = 0;
    bool built_ = false;
    long builtAt_ = 0;
    bool lookedUp_ = false;
    vantor2_music_samples_fn samples_ = nullptr;
};
