// compact_string.h: a string in 16 bytes, for the texts of records that a demo holds by the
// hundred thousand, most of them empty or a few characters long.
//
//     CompactString name = "speed";     // up to 15 bytes are kept inside the object
//     std::string_view text = name;     // reads as a string_view
//     if (name == "speed") ...          // compares bytes
//     name = file.readStringView();     // copies the text
//
// Longer texts are kept on the heap. Any bytes may be held, NUL included. Not std::string: that
// takes 32 bytes for the same 15 inline, and with nine texts a variable record took twice the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

class CompactString {
public:
    CompactString() noexcept { setInline({}); }
    CompactString(std::string_view text) { construct(text); }
    CompactString(const char* text) : CompactString(std::string_view(text)) {}
    CompactString(const std::string& text) : CompactString(std::string_view(text)) {}
    CompactString(const CompactString& other) { construct(other.view()); }
    CompactString(CompactString&& other) noexcept { take(other); }
    ~CompactString() { release(); }

    CompactString& operator=(const CompactString& other) { return assign(other.view()); }
    CompactString& operator=(CompactString&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    CompactString& operator=(std::string_view text) { return assign(text); }
    CompactString& operator=(const char* text) { return assign(text); }
    CompactString& operator=(const std::string& text) { return assign(text); }

    // The text may lie in this string's own memory: the new bytes are made before the old
    // ones are released.
    CompactString& assign(std::string_view text) {
        if (text.size() <= kInlineCapacity) {
            unsigned char fresh[kBytes];
            writeInline(fresh, text);
            release();
            std::memcpy(bytes_, fresh, kBytes);
        } else {
            CompactString copy(text);
            release();
            take(copy);
        }
        return *this;
    }

    const char* data() const { return onHeap() ? heapPointer() : reinterpret_cast<const char*>(bytes_); }
    size_t size() const { return onHeap() ? heapSize() : kInlineCapacity - bytes_[kTagByte]; }
    bool empty() const { return size() == 0; }
    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    friend bool operator==(const CompactString& a, const CompactString& b) { return a.view() == b.view(); }
    friend bool operator==(const CompactString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const CompactString& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const CompactString& a, const char* b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const CompactString& s) { return out << s.view(); }

private:
    // Inline: bytes 0 to 14 hold the text, the last byte 15 minus its size. On the heap: the
    // pointer, then the 32-bit size, and kHeapTag in the last byte.
    static constexpr size_t kBytes = 16;
    static constexpr size_t kInlineCapacity = kBytes - 1;
    static constexpr size_t kTagByte = kBytes - 1;
    static constexpr unsigned char kHeapTag = 0x80;

    bool onHeap() const { return bytes_[kTagByte] == kHeapTag; }
    const char* heapPointer() const {
        const char* pointer;
        std::memcpy(&pointer, bytes_, sizeof pointer);
        return pointer;
    }
    uint32_t heapSize() const {
        uint32_t size;
        std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
        return size;
    }
    static void writeInline(unsigned char (&bytes)[kBytes], std::string_view text) {
        std::memset(bytes, 0, kBytes);
        if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
        bytes[kTagByte] = static_cast<unsigned char>(kInlineCapacity - text.size());
    }
    void setInline(std::string_view text) { writeInline(bytes_, text); }
    void construct(std::string_view text) {
        if (text.size() <= kInlineCapacity)
            setInline(text);
        else
            constructOnHeap(text);
    }
    void constructOnHeap(std::string_view text);  // throws std::length_error past 4 GB
    void take(CompactString& other) noexcept {
        std::memcpy(bytes_, other.bytes_, kBytes);
        other.setInline({});
    }
    void release() noexcept {
        if (onHeap()) delete[] heapPointer();
    }

    alignas(8) unsigned char bytes_[kBytes];
};
