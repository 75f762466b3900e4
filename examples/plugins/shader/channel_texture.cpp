/*
 * Turns decoded images into OpenGL textures: flat ones with optional mipmaps, cube maps, and the
 * small keyboard and black textures. The flat ones all go through upload(), while cube maps upload
 * their six faces themselves. Both paths save the current binding and the pixel unpacking state,
 * change them for the upload and put them back, so each push of the client state needs its pop.
 */
#include "channel_texture.h"

#include <vector>

#include "channel_image.h"

void PushTightUnpacking() {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);  // another plug-in may have set row lengths
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // 0 means that a row in memory is as wide as the image being uploaded.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
}

namespace {

// Creates a texture from RGBA bytes, bound only for the upload.
GLuint upload(const GlFunctions& gl, int width, int height, const unsigned char* rgba, bool mipmaps) {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    PushTightUnpacking();

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Without glGenerateMipmap only level 0 exists, and a mipmap filter would make the texture
    // incomplete, so the filter chosen below depends on this.
    const bool withMipmaps = mipmaps && gl.GenerateMipmap;
    if (withMipmaps) gl.GenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, withMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return texture;
}

}  // namespace

ChannelTexture LoadChannelTexture(const GlFunctions& gl, const std::string& path, std::string* why) {
    ChannelTexture t;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const ChannelImagePixels image = DecodeChannelImage(path, maxSize, why);
    if (!image.rgba) return t;
    t.texture = upload(gl, image.width, image.height, image.rgba.get(), true);
    t.width = image.width;
    t.height = image.height;
    return t;
}

// The function table goes unused because cube maps get no mipmaps and need no looked-up function.
ChannelTexture LoadCubeTexture(const GlFunctions&, const std::vector<std::string>& files, std::string* why) {
    ChannelTexture t;
    if (files.size() != 1 && files.size() != 6) {
        if (why) *why = "a cube map takes one image of six faces side by side or six images, not " + std::to_string(files.size());
        return t;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &maxSize);
    std::vector<ChannelImagePixels> images;
    int side = 0;
    for (const std::string& file : files) {
        std::string reason;
        // A strip may be six faces wide, so its limit is six times that of one face: with a
        // maximum of 4096, up to 24576 pixels.
        ChannelImagePixels image = DecodeChannelImage(file, files.size() == 1 ? 6 * maxSize : maxSize, &reason, true);
        if (!image.rgba) {
            if (why) *why = file + ": " + reason;
            return t;
        }
        const int faceWidth = files.size() == 1 ? image.width / 6 : image.width;
        // 7 - files.size() is the number of faces across one image: 6 for a single strip, 1 for
        // six files. A 1536x256 strip gives faceWidth 256, and 256 * 6 is 1536, so it passes; at
        // 1540 wide the division drops 4 pixels and the product no longer matches. side is 0 until
        // the first image has set it.
        if (faceWidth * static_cast<int>(7 - files.size()) != image.width || faceWidth != image.height ||
            (side && side != faceWidth)) {
            if (why)
                *why = file + ": " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                       (files.size() == 1 ? " is not six square faces side by side" : " is not a square face of the others' size");
            return t;
        }
        side = faceWidth;
        images.push_back(std::move(image));
    }

    // OpenGL state is touched only from here on, when all images are decoded and checked, so the
    // early returns above have no texture to delete or binding to restore.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &previous);
    PushTightUnpacking();
    glPixelStorei(GL_UNPACK_ROW_LENGTH, files.size() == 1 ? 6 * side : 0);  // a face of the strip
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, t.texture);
    for (int face = 0; face < 6; ++face) {
        const bool strip = files.size() == 1;
        // With the row length at six faces, skipping face * side pixels starts each row at that
        // face: for side 256, face 2 begins at pixel 512.
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, strip ? face * side : 0);
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     images[strip ? 0 : face].rgba.get());
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(previous));
    t.width = t.height = side;
    return t;
}

GLuint MakeKeyboardTexture(const GlFunctions& gl) {
    // glTexImage2D copies the texels, so this buffer may go when the function returns.
    const std::vector<unsigned char> zeros(static_cast<size_t>(kKeyboardWidth) * kKeyboardHeight * 4, 0);
    return upload(gl, kKeyboardWidth, kKeyboardHeight, zeros.data(), false);
}

// The one texture is shared by all callers and kept in a static, so a caller must not delete it.
// The result is 0 when the OpenGL functions cannot be loaded.
GLuint BlackTexture() {
    static GLuint black = 0;
    if (!black) {
        const unsigned char texel[4] = {0, 0, 0, 255};
        const GlFunctions* gl = GlFunctionsLoad();
        if (gl) black = upload(*gl, 1, 1, texel, false);
    }
    return black;
}
