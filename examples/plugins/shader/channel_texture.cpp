#include "channel_texture.h"

#include <vector>

#include "channel_image.h"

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

GLuint MakeKeyboardTexture(const GlFunctions& gl) {
    const std::vector<unsigned char> zeros(static_cast<size_t>(kKeyboardWidth) * kKeyboardHeight * 4, 0);
    return upload(gl, kKeyboardWidth, kKeyboardHeight, zeros.data(), false);
}

GLuint BlackTexture() {
    static GLuint black = 0;
    if (!black) {
        const unsigned char texel[4] = {0, 0, 0, 255};
        const GlFunctions* gl = GlFunctionsLoad();
        if (gl) black = upload(*gl, 1, 1, texel, false);
    }
    return black;
}
