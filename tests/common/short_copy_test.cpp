// The inline copy of plug-in texts: for every size a text can have, at every offset into a
// buffer, exactly the bytes memcpy would copy, and none of the ones around them.
#include "common/short_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(ShortCopy, CopiesExactlyTheGivenBytesWhateverTheSizeAndOffset) {
    std::string source(300, '\0');
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('A' + i % 53);
    for (size_t size = 0; size <= 140; ++size) {
        for (size_t offset : {0, 1, 3, 7, 15}) {
            std::string buffer(200, '.');
            copyShort(buffer.data() + offset, source.data() + offset * 5, size);
            const std::string expected =
                std::string(offset, '.') + source.substr(offset * 5, size) + std::string(200 - offset - size, '.');
            ASSERT_EQ(buffer, expected) << "size " << size << ", offset " << offset;
        }
    }
}
}  // namespace
