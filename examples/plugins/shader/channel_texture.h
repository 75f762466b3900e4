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
#include <vector>

#include "gl_functions.h"

struct ChannelTexture {
    GLuint texture = 0;  // 0 when the image could not be loaded
    int width = 0, height = 0;
};

ChannelTexture LoadChannelTexture(const GlFunctions& gl, const std::string& path, std::string* why);

// Saves the client pixel state and unpacks rows tightly from their start, whatever another
// plug-in left set; glPopClientAttrib() gives the saved state back.
void PushTightUnpacking();

// A cube map from one image of the six faces side by side (six times as wide as high) or from
// six square images of one size, faces in the order +X, -X, +Y, -Y, +Z, -Z, each as the
// picture shows it (its top row first, as cube maps take their faces). width and height are
// a face's. The cube map binding of the active unit is left as found.
ChannelTexture LoadCubeTexture(const GlFunctions& gl, const std::vector<std::string>& files, std::string* why);

// One black texel (0, 0, 0, 1), for channels without an image; made on first use.
GLuint BlackTexture();

// The convention's keyboard: 256 by 3 texels, all 0, since a demo has no one at the keys (a
// shader written for the site reads "no key down"). A texture of its own, to delete with its program.
constexpr int kKeyboardWidth = 256, kKeyboardHeight = 3;
GLuint MakeKeyboardTexture(const GlFunctions& gl);
