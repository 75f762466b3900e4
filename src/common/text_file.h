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
#include <string>
#include <string_view>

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
    int32_t readInteger(const char* expected = "expected an integer");
    std::string readString();
    void readString(std::string& out);  // the same, reusing out's storage

    bool atEnd();                    // no byte is left before the end of the file
    int line() const { return line_; }  // 1-based line of the next byte to be read
    // Where the last integer read stood and its text as written (empty past the end of the
    // file), so that a caller can name a count that turns out to be unusable.
    int lastIntegerLine() const { return lastIntegerLine_; }
    const std::string& lastIntegerText() const { return lastIntegerText_; }
    const std::string& path() const { return path_; }

private:
    int peek();  // next byte, or -1 at the end of the file; does not consume it
    bool fill();

    std::string path_;
    int fd_ = -1;
    bool ended_ = false;  // 0x1A or the physical end was met
    int line_ = 1;
    int lastIntegerLine_ = 0;
    std::string lastIntegerText_;
    size_t pos_ = 0, len_ = 0;
    static constexpr size_t kBufferSize = 64 * 1024;
    unsigned char* buffer_ = nullptr;
};

// Parses one integer token by the demo file's rules: an optional sign, then decimal digits, or
// hexadecimal digits after "$", "0x" or "x" (either case); the value must fit in 32 signed bits.
// Returns false for anything else. Exposed for tests.
bool parseDemoInteger(const char* text, size_t length, int32_t& value);
