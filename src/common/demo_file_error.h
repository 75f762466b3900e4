// demo_file_error.h: the one error that reading a demo file raises.
//
// Its text is "<path>:<line>: <expected>, found '<text>'", or "<path>: <reason>" when the file
// could not be opened. The found text is cut to 40 bytes and bytes outside printable ASCII are
// written as \xNN, so the message stays one readable line whatever the file holds.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class DemoFileError : public std::runtime_error {
public:
    // An offending value: what was expected at this line and what stood there instead.
    DemoFileError(std::string path, int line, std::string expected, std::string_view found);
    // A file that could not be opened or read at all, with the system's reason.
    DemoFileError(std::string path, std::string reason);

    const std::string& path() const { return path_; }
    int line() const { return line_; }  // 0 when the error concerns the whole file

private:
    std::string path_;
    int line_ = 0;
};

// The found text as the message shows it: at most 40 bytes, non-printable bytes as \xNN.
std::string quoteFoundText(std::string_view found);
// The bytes as printable ASCII: every byte outside 0x20-0x7E written as \xNN.
std::string EscapedBytes(std::string_view bytes);
