// channel_texture.h: an image file as a texture for a shader's iChannel0..3.
//
//     ChannelTexture t = LoadChannelTexture(gl, "data/noise.png", &why);
//     if (!t.texture) print(why);        // the channel samples black
//
// Images are decoded as channel_image.h says, so that texture coordinate (0, 0) is the picture's
// lower left corner as in the convention, with mipmaps when the driver has glGenerateMipmap, repeating at the edges.
// The texture binding of the active unit and the pixel unpacking state are left as found.
#pragma once

#include <GL/gl.h>

#include <string>

#include "gl_functions.h"

struct ChannelTexture {
    GLuint texture = 0;  // 0 when the image could not be loaded
    int width = 0, height = 0;
};

ChannelTexture LoadChannelTexture(const GlFunctions& gl, const std::string& path, std::string* why);

// One black texel (0, 0, 0, 1), for channels without an image; made on first use.
GLuint BlackTexture();

// The convention's keyboard: 256 by 3 texels, all 0, since a demo has no one at the keys (a
// shader written for the site reads "no key down"). A texture of its own, to delete with its program.
constexpr int kKeyboardWidth = 256, kKeyboardHeight = 3;
GLuint MakeKeyboardTexture(const GlFunctions& gl);
