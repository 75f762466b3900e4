// demo_file_error.h: the one error that reading a demo file raises.
//
// Its text is "<path>:<line>: <expected>, found '<text>'", or "<path>: <reason>" when the file
// could not be opened. The found text is cut to 40 bytes and bytes outside printable ASCII are
// written as \xNN, so the message stays one readable line whatever the file holds.
//
// A file built from a demo source is read under a name the author never saw; a place function
// then names each line as the author knows it: "demo.toml:14:3: expected an integer, found 'x'".
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// Names line `line` of the file being read in messages, 0 naming the whole file.
using DemoLinePlace = std::function<std::string(int32_t line)>;
// A place as messages give it: by the place function when there is one, else "<path>:<line>",
// or the path alone for line 0.
std::string DemoFilePlace(const DemoLinePlace& place, const std::string& path, int32_t line);

class DemoFileError : public std::runtime_error {
public:
    // An offending value: what was expected at this line and what stood there instead.
    DemoFileError(std::string path, int line, std::string expected, std::string_view found,
                  const DemoLinePlace& place = {});
    // A file that could not be opened or read at all, with the system's reason.
    DemoFileError(std::string path, std::string reason, const DemoLinePlace& place = {});

    const std::string& path() const { return path_; }  // the file read
    int line() const { return line_; }  // 0 when the error concerns the whole file
    const std::string& detail() const { return detail_; }  // the message after its place and ": "

private:
    struct Placed {};
    DemoFileError(Placed, std::string path, int line, std::string detail, const std::string& where);

    std::string path_;
    int line_ = 0;
    std::string detail_;
};

// The found text as the message shows it: at most 40 bytes, non-printable bytes as \xNN.
std::string quoteFoundText(std::string_view found);
// The bytes as printable ASCII: every byte outside 0x20-0x7E written as \xNN.
std::string EscapedBytes(std::string_view bytes);
