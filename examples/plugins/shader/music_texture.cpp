/*
 * Turns the newest music samples into an OpenGL texture and returns its name. A call for the time
 * already built returns at once; any other fetches samples, makes texels on the CPU and uploads
 * them, creating the texture the first time and overwriting it in place later. The 2D binding is
 * put back before returning, so a draw can call it while setting up its own textures.
 */
#include "music_texture.h"

#include <cstdio>
#include <vector>

#include "channel_texture.h"
#include "music_spectrum.h"
#define VANTOR2_MUSIC_IMPLEMENTATION
#include "vantor2_music.h"

GLuint MusicTexture::texture(long timeMs) {
    // built_ is needed because builtAt_ starts at 0, itself a possible time: without it a first
    // call at 0 would return texture 0.
    if (built_ && builtAt_ == timeMs) return texture_;
    if (!lookedUp_) {
        lookedUp_ = true;
        samples_ = vantor2_music_find();
        if (!samples_)
            std::fprintf(stderr, "shader.so: the program exports no %s: channels that read the music are silent\n",
                         VANTOR2_MUSIC_SAMPLES);
    }
    std::vector<float> mix(2 * kMusicWindow, 0.0f);
    if (samples_) samples_(mix.data(), kMusicWindow);
    const MusicTexels texels = BuildMusicTexels(mix.data());
    std::vector<unsigned char> rgba(static_cast<size_t>(kMusicTextureWidth) * kMusicTextureHeight * 4, 0);
    for (int x = 0; x < kMusicTextureWidth; ++x) {
        rgba[x * 4] = texels.spectrum[x];
        // Row 1 starts at texel 512, so x = 3 writes byte 515 * 4 = 2060.
        rgba[(kMusicTextureWidth + x) * 4] = texels.waveform[x];
        rgba[x * 4 + 3] = rgba[(kMusicTextureWidth + x) * 4 + 3] = 255;
    }

    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    PushTightUnpacking();
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kMusicTextureWidth, kMusicTextureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        // The default minifying filter wants mipmaps; with level 0 alone the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kMusicTextureWidth, kMusicTextureHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba.data());
    }
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    built_ = true;
    builtAt_ = timeMs;
    return texture_;
}
