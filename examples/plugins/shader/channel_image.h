// channel_image.h: an image file decoded for a shader's iChannel0..3, with no OpenGL.
//
//     std::string why;
//     ChannelImagePixels image = DecodeChannelImage("data/noise.png", maxTextureSize, &why);
//     if (!image.rgba) print(why);
//
// Images are read by stb_image (PNG, JPEG, BMP, TGA, GIF, PSD, HDR, PIC, PNM) as RGBA, turned
// upside down so that the first row is the picture's bottom, as textures in the convention are.
#pragma once

#include <memory>
#include <string>

struct ChannelImagePixels {
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, nullptr};  // null: not decoded
    int width = 0, height = 0;
};

// The file is found by FindNamedFile (shader_file.h). maxSide > 0 refuses pictures wider or
// taller than that before decoding them. topFirst keeps the rows as stored, top row first, as
// the faces of a cube map are laid out.
ChannelImagePixels DecodeChannelImage(const std::string& path, int maxSide, std::string* why, bool topFirst = false);
