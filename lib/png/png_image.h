// png_image.h: 8-bit RGB pictures as PNG files, through libspng. For the screenshot tool and the
// capture tool.
//
//     RgbImage image{800, 600, pixels};                // rows from the top
//     WritePng("shot.png", image);                     // throws std::runtime_error
//     std::string bytes = EncodePng(800, 600, glRows, RowOrder::BottomUp);  // rows as glReadPixels gives them
//     RgbImage back = DecodePng(bytes);                // throws on a damaged file
//
// The same picture always gives the same bytes: no time stamp or other varying chunk is written.
// Compression is at a fast level, since the capture tool writes thousands of frames.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows from the top
};

enum class RowOrder { TopDown, BottomUp };

// `rgb` holds height rows of width * 3 bytes, tightly packed, in the given order.
std::string EncodePng(int width, int height, const uint8_t* rgb, RowOrder order = RowOrder::TopDown);
// Writes the file in one go; throws std::runtime_error naming the file when it cannot.
void WritePng(const std::string& path, const RgbImage& image);
// Any PNG that libspng reads, converted to 8-bit RGB.
RgbImage DecodePng(std::string_view bytes);
