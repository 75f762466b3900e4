// output_file.h: a file that appears under its name only once it is complete.
//
//     OutputFile file("out/audio.wav");   // writes "out/audio.wav.part"
//     file.write(bytes, size);            // throws std::runtime_error naming the file
//     file.commit();                      // renamed to "out/audio.wav"
//     // destroyed uncommitted: the part file is removed
//
// A full disk or a file-size limit (SIGXFSZ must be ignored) makes write throw, so a capture
// that fails never leaves a half-written file under the final name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const void* data, size_t size);
    void writeAt(int64_t offset, const void* data, size_t size);  // over what is written already
    int64_t seek(int64_t offset, int whence);                      // lseek's meaning
    int64_t size() const;
    void commit();

    const std::string& path() const { return path_; }

private:
    [[noreturn]] void fail(const char* what) const;
    std::string path_, partPath_;
    int fd_ = -1;
};

// Where the message names a file: "cannot write out/audio.wav: File too large".
std::string FileErrorMessage(const char* what, const std::string& path, int error);
