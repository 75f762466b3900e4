/*
 * Opens an image file, checks the size in its header and only then decodes it to RGBA bytes. On
 * failure the returned pixels are null and *why, when given, holds the reason.
 */
#include "channel_image.h"

#include "shader_file.h"

#include <stb_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

ChannelImagePixels DecodeChannelImage(const std::string& path, int maxSide, std::string* why, bool topFirst) {
    ChannelImagePixels image;
    FILE* file = std::fopen(FindNamedFile(path).path.c_str(), "rb");
    if (!file) {
        if (why) *why = std::strerror(errno);
        return image;
    }
    int width = 0, height = 0, components = 0;
    // The size first, so that a huge picture is refused before it is decoded.
    if (!stbi_info_from_file(file, &width, &height, &components)) {
        if (why) *why = std::string("not an image stb_image reads (") + stbi_failure_reason() + ")";
        std::fclose(file);
        return image;
    }
    if (width <= 0 || height <= 0 || (maxSide > 0 && (width > maxSide || height > maxSide))) {
        if (why) *why = "larger than the driver's textures (" + std::to_string(maxSide) + " pixels a side)";
        std::fclose(file);
        return image;
    }
    // stb_image keeps this flag for the thread, so each call sets it, whichever row order the last
    // one used.
    stbi_set_flip_vertically_on_load_thread(topFirst ? 0 : 1);
    // The size check put the file position back, so decoding starts at the beginning. The 4 forces
    // four bytes a pixel; components still receives the file's own count.
    unsigned char* rgba = stbi_load_from_file(file, &width, &height, &components, 4);
    std::fclose(file);
    if (!rgba) {
        if (why) *why = std::string("cannot decode it (") + stbi_failure_reason() + ")";
        return image;
    }
    image.rgba = {rgba, stbi_image_free};
    image.width = width;
    image.height = height;
    return image;
}
