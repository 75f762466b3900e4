/*
 * Builds the heap form of a CompactString, for texts over 15 bytes; the object owns the array
 * until release() deletes it.
 */
#include "common/compact_string.h"

#include <limits>
#include <stdexcept>

void CompactString::constructOnHeap(std::string_view text) {
    // The size is stored in 32 bits.
    if (text.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("a text of more than 4 GB");
    char* pointer = new char[text.size()];
    std::memcpy(pointer, text.data(), text.size());
    const auto size = static_cast<uint32_t>(text.size());
    std::memset(bytes_, 0, kBytes);
    std::memcpy(bytes_, &pointer, sizeof pointer);
    std::memcpy(bytes_ + sizeof pointer, &size, sizeof size);
    bytes_[kTagByte] = kHeapTag;
}
