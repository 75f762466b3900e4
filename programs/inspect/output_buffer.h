// output_buffer.h: text gathered in memory and written out in large pieces; a large demo's
// report runs to millions of short pieces.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Borrows the file and never closes it. The destructor writes what is left, so the buffer must be
// gone, or flushed, before the file is closed or its error state is checked.
class OutputBuffer {
public:
    explicit OutputBuffer(std::FILE* to) : to_(to) {}
    ~OutputBuffer() { flush(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    OutputBuffer& operator<<(std::string_view text) {
        text_ += text;
        if (text_.size() >= kFlushAt) flush();
        return *this;
    }
    // Single characters do not test the size; the next string or number does.
    OutputBuffer& operator<<(char c) {
        text_ += c;
        return *this;
    }
    OutputBuffer& operator<<(int64_t n) {
        // The longest value, -9223372036854775808, takes 20 characters, so the conversion always
        // fits.
        char digits[24];
        return *this << std::string_view(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits));
    }
    OutputBuffer& operator<<(int32_t n) { return *this << static_cast<int64_t>(n); }
    OutputBuffer& operator<<(size_t n) { return *this << static_cast<int64_t>(n); }
    // Text is dropped after the attempt, even when the write fails; the failure stays in the
    // stream's error state.
    void flush() {
        if (!text_.empty() && to_) std::fwrite(text_.data(), 1, text_.size(), to_);
        text_.clear();
    }
    bool failed() const { return to_ && std::ferror(to_); }

private:
    static constexpr size_t kFlushAt = 1 << 16;
    std::FILE* to_;
    std::string text_;
};
