/*
 * Redirects fd 2 to a temporary file and reads that file back piece by piece.
 */
#include "tests/support/processes/stderr_capture.h"

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

StderrCapture::StderrCapture() {
    char path[] = "/tmp/vantor-stderr-XXXXXX";
    file_ = mkstemp(path);
    if (file_ < 0) throw std::runtime_error("cannot make a file for standard error");
    // The open descriptor keeps the nameless file alive until it is closed.
    unlink(path);
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(file_, 2);
}

StderrCapture::~StderrCapture() {
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    close(file_);
}

std::string StderrCapture::take() {
    std::fflush(stderr);
    std::string text;
    char buffer[4096];
    ssize_t got;
    // fd 2 shares this file's offset; pread leaves it where the next write belongs.
    while ((got = pread(file_, buffer, sizeof buffer, taken_)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
        taken_ += got;
    }
    return text;
}
