/*
 * Converts between 8-bit RGB pixels and PNG bytes, using a libspng context that is freed on return
 * or throw. Encoding sets the options and header first, then feeds rows one at a time, which lets
 * bottom-up pictures be written without a flipped copy. Decoding reads the header for the
 * dimensions and asks the library for the output size before allocating. Library errors pass
 * through one helper that turns them into exceptions naming the stage that failed.
 */
#include "lib/png/png_image.h"

#include <spng.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace {
// zlib's level 1 with only the "up" filter: several times faster than the defaults at 800x600,
// for files about a quarter larger. Rendered frames are mostly smooth or flat, which this suits.
constexpr int kCompressionLevel = 1;

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// libspng reports success as 0; any other code throws, so callers can go straight on to the next
// step.
void check(int error, const char* what) {
    if (error) throw std::runtime_error(std::string("PNG ") + what + ": " + spng_strerror(error));
}
}  // namespace

std::string EncodePng(int width, int height, const uint8_t* rgb, RowOrder order) {
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) throw std::runtime_error("PNG encoder: out of memory");
    check(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1), "encoder");
    check(spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel), "encoder");
    check(spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP), "encoder");
    spng_ihdr header{};
    header.width = static_cast<uint32_t>(width);
    header.height = static_cast<uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    check(spng_set_ihdr(ctx.get(), &header), "header");
    // With no image and no length this call only starts the progressive encoding; the pixels
    // follow row by row, and FINALIZE completes the file after the last one.
    check(spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE),
          "encoding");
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        // For BottomUp the source is walked backwards: at height 3, y = 0, 1, 2 read rows 2, 1, 0.
        const int row = order == RowOrder::TopDown ? y : height - 1 - y;
        const int error = spng_encode_row(ctx.get(), rgb + row * stride, stride);
        // The last row reports SPNG_EOI instead of SPNG_OK, which is success there; the same code
        // on an earlier row is an error.
        if (error != SPNG_OK && !(error == SPNG_EOI && y == height - 1)) check(error, "encoding");
    }
    size_t size = 0;
    int error = 0;
    // Ownership of the encoded buffer passes to this function, hence the copy into a string and
    // the free below.
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &error);
    check(error, "encoding");
    std::string bytes(static_cast<const char*>(buffer), size);
    free(buffer);
    return bytes;
}

void WritePng(const std::string& path, const RgbImage& image) {
    // Encoding comes before opening, so a picture that cannot be encoded does not truncate an
    // existing file.
    const std::string bytes = EncodePng(image.width, image.height, image.rgb.data());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

RgbImage DecodePng(std::string_view bytes) {
    Context ctx(spng_ctx_new(0));
    if (!ctx) throw std::runtime_error("PNG decoder: out of memory");
    check(spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()), "decoder");
    spng_ihdr header{};
    check(spng_get_ihdr(ctx.get(), &header), "header");
    size_t size = 0;
    // The size is that of the converted output, not of the stored format: a 2x2 greyscale picture
    // still needs 12 bytes.
    check(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGB8, &size), "decoding");
    RgbImage image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.rgb.resize(size);
    check(spng_decode_image(ctx.get(), image.rgb.data(), size, SPNG_FMT_RGB8, 0), "decoding");
    return image;
}
