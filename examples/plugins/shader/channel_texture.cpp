/*
 * Turns an image file into an OpenGL texture in three steps: probe the size, decode to RGBA,
 * upload. Every early exit returns a ChannelTexture whose texture is still 0, with the reason in
 * *why if the caller passed one. The same upload routine makes the shared black texel, which
 * drawing binds for channels whose texture is 0. A context must be current for all of it.
 */
#include "channel_texture.h"

#include <stb_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Creates a texture from RGBA bytes, bound only for the upload.
GLuint upload(const GlFunctions& gl, int width, int height, const unsigned char* rgba, bool mipmaps) {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);  // another plug-in may have set row lengths
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GenerateMipmap is null on drivers older than OpenGL 3.0. A mipmap filter without the smaller
    // levels would leave the texture incomplete and sampling black, so the filter falls back to
    // GL_LINEAR.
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
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (why) *why = std::strerror(errno);
        return t;
    }
    int width = 0, height = 0, components = 0;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The size first, so that a huge picture is refused before it is decoded.
    if (!stbi_info_from_file(file, &width, &height, &components)) {
        if (why) *why = std::string("not an image stb_image reads (") + stbi_failure_reason() + ")";
        std::fclose(file);
        return t;
    }
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        if (why) *why = "larger than the driver's textures (" + std::to_string(maxSize) + " pixels a side)";
        std::fclose(file);
        return t;
    }
    // OpenGL takes the first row as the bottom one, while the decoder gives the top row first. The
    // setting holds for this thread only.
    stbi_set_flip_vertically_on_load_thread(1);
    // The size probe put the file position back, so decoding starts at the same place. The final 4
    // forces RGBA; components still receives the file's own channel count.
    unsigned char* rgba = stbi_load_from_file(file, &width, &height, &components, 4);
    std::fclose(file);
    if (!rgba) {
        if (why) *why = std::string("cannot decode it (") + stbi_failure_reason() + ")";
        return t;
    }
    t.texture = upload(gl, width, height, rgba, true);
    t.width = width;
    t.height = height;
    stbi_image_free(rgba);
    return t;
}

GLuint BlackTexture() {
    static GLuint black = 0;
    // A failed attempt leaves 0 here, so the next call tries again.
    if (!black) {
        const unsigned char texel[4] = {0, 0, 0, 255};
        const GlFunctions* gl = GlFunctionsLoad();
        if (gl) black = upload(*gl, 1, 1, texel, false);
    }
    return black;
}
