// text_file.h: reads a demo file value by value, with the file's reading conventions.
//
//     TextFile file;
//     file.open("data/demo.file");          // throws DemoFileError when it cannot be opened
//     std::string title = file.readString();
//     int32_t count = file.readInteger();   // throws DemoFileError on a malformed number
//     file.close();
//
// Conventions: a line ends at LF or CR LF; a CR not followed by LF is dropped from a string.
// A string is the whole line. An integer skips bytes up to 0x20 (so empty lines before it),
// takes the token up to the next such byte (at most 32 bytes are kept), and passes over the rest
// of its line. The byte 0x1A ends the file wherever it stands. Past the end of the file every
// integer reads as 0 and every string as empty; that is not an error.
//
// The file is read through a fixed buffer, so memory use does not depend on the file's size
// (only on the longest string asked for).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "common/demo_file_error.h"

class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void open(const std::string& path);  // throws DemoFileError("<path>: <reason>")
    void close();                        // safe to call when not open
    bool isOpen() const { return fd_ >= 0; }

    // The next integer; `expected` names it in the error ("an integer", "a scene count", ...).
    int32_t readInteger(const char* expected = "expected an integer") {
        int32_t value;
        return readShortInteger(value) ? value : readAnyInteger(expected);
    }
    std::string readString();
    // The same, reusing out's storage.
    void readString(std::string& out) {
        std::string_view line;
        if (readEmptyLine())
            out.clear();
        else if (readPlainLine(line)) {
            out.clear();
            out.append(line.data(), line.size());  // (cheaper than assign, which allows overlap)
        } else
            readAnyString(out);
    }
    // The same, as a view of the reader's own memory that the next read replaces: for callers
    // that keep the text in a form of their own.
    std::string_view readStringView() {
        std::string_view line;
        if (readEmptyLine()) return {};
        if (readPlainLine(line)) return line;
        readAnyString(longLine_);
        return longLine_;
    }

    bool atEnd() { return peek() < 0; }  // no byte is left before the end of the file
    int line() const { return line_; }  // 1-based line of the next byte to be read
    // Where the last integer read stood and its text as written (empty past the end of the
    // file), so that a caller can name a count that turns out to be unusable.
    int lastIntegerLine() const { return lastIntegerLine_; }
    std::string_view lastIntegerText() const { return {lastIntegerText_, lastIntegerLength_}; }
    const std::string& path() const { return path_; }
    // How errors name a line of the file (common/demo_file_error.h); kept across open. Empty:
    // "<path>:<line>".
    void setPlace(DemoLinePlace place) { place_ = std::move(place); }
    const DemoLinePlace& place() const { return place_; }

private:
    // The next byte, or -1 at the end of the file; does not consume it. Inline: the reader asks
    // for every byte of every integer.
    int peek() {
        if (pos_ == len_ && !fill()) return -1;
        return buffer_[pos_];
    }
    bool fill();

    // The usual values, taken straight from the buffer when they lie wholly in it; false leaves
    // everything as it was for the full rules of readAnyInteger and readAnyString.
    bool readShortInteger(int32_t& value) {  // a minus sign perhaps, 1 to 9 digits, then LF or CR LF
        if (len_ - pos_ < 12) return false;
        const unsigned char* start = buffer_ + pos_;
        const unsigned char* digits = start + (*start == '-');
        const unsigned char* at = digits;
        int32_t magnitude = 0;
        while (at - digits < 9 && *at >= '0' && *at <= '9') magnitude = magnitude * 10 + (*at++ - '0');
        const size_t lineEnd = *at == '\n' ? 1 : (*at == '\r' && at[1] == '\n') ? 2 : 0;
        if (at == digits || lineEnd == 0) return false;
        lastIntegerLine_ = line_;
        lastIntegerLength_ = static_cast<size_t>(at - start);
        std::memcpy(lastIntegerText_, start, lastIntegerLength_);
        pos_ += lastIntegerLength_ + lineEnd;
        ++line_;
        value = start == digits ? magnitude : -magnitude;
        return true;
    }
    bool readEmptyLine() {  // LF or CR LF at once
        if (pos_ == len_) return false;
        const size_t lineEnd = buffer_[pos_] == '\n' ? 1 : (buffer_[pos_] == '\r' && pos_ + 1 < len_ && buffer_[pos_ + 1] == '\n') ? 2 : 0;
        if (lineEnd == 0) return false;
        pos_ += lineEnd;
        ++line_;
        return true;
    }
    bool readPlainLine(std::string_view& line) {  // a line that ends in the buffer, which holds no CR
        if (bufferHasCR_ || pos_ == len_) return false;
        const unsigned char* start = buffer_ + pos_;
        const void* newline = std::memchr(start, '\n', len_ - pos_);
        if (!newline) return false;
        const size_t span = static_cast<size_t>(static_cast<const unsigned char*>(newline) - start);
        line = {reinterpret_cast<const char*>(start), span};
        pos_ += span + 1;
        ++line_;
        return true;
    }
    int32_t readAnyInteger(const char* expected);
    void readAnyString(std::string& out);

    std::string path_;
    DemoLinePlace place_;
    int fd_ = -1;
    bool ended_ = false;  // 0x1A or the physical end was met
    int line_ = 1;
    static constexpr size_t kMaxTokenBytes = 32;  // an integer's token is cut to this

    int lastIntegerLine_ = 0;
    char lastIntegerText_[kMaxTokenBytes] = {};
    size_t lastIntegerLength_ = 0;
    size_t pos_ = 0, len_ = 0;  // len_ stops at a 0x1A: what follows it is never seen
    bool bufferHasCR_ = false;   // strings need looking at for CRs only when it holds one
    static constexpr size_t kBufferSize = 64 * 1024;
    unsigned char* buffer_ = nullptr;
    std::string longLine_;  // what readStringView returns when the line is not whole in the buffer
};

// Parses one integer token by the demo file's rules: an optional sign, then decimal digits, or
// hexadecimal digits after "$", "0x" or "x" (either case); the value must fit in 32 signed bits.
// Returns false for anything else. Exposed for tests.
bool parseDemoInteger(const char* text, size_t length, int32_t& value);
