#include "common/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/demo_file_error.h"
#include "common/file_flags.h"

namespace {
constexpr int kEndOfFileByte = 0x1A;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Writes value only on success. The range applies to hexadecimal too: "$1F" gives 31, "-$80000000"
// gives -2147483648, and "$FFFFFFFF" is refused.
bool parseDemoInteger(const char* text, size_t length, int32_t& value) {
    // The usual case first: up to nine decimal digits, perhaps after a minus sign, which cannot
    // leave the 32-bit range. Anything else takes the full rules below.
    if (length > 0) {
        const size_t digitsFrom = text[0] == '-' ? 1 : 0;
        // A lone "-" has digitsFrom equal to length, so it falls through and is refused below.
        if (digitsFrom < length && length - digitsFrom <= 9) {
            int32_t magnitude = 0;
            size_t k = digitsFrom;
            for (; k < length && text[k] >= '0' && text[k] <= '9'; ++k) magnitude = magnitude * 10 + (text[k] - '0');
            if (k == length) {
                value = digitsFrom ? -magnitude : magnitude;
                return true;
            }
        }
    }

    size_t i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    int base = 10;
    if (i < length && text[i] == '$') {
        base = 16, i += 1;
    } else if (i + 1 < length && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16, i += 2;
    } else if (i < length && (text[i] == 'x' || text[i] == 'X')) {
        base = 16, i += 1;
    }
    if (i == length) return false;  // a bare sign or prefix

    // The magnitude may reach 2^31 only for a negative number.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t magnitude = 0;
    for (; i < length; ++i) {
        int digit = base == 16 ? hexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) return false;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the next step starts from at most 2^31, and times 16 plus
        // 15 stays far inside 64 bits.
        if (magnitude > limit) return false;
    }
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

TextFile::~TextFile() {
    close();
    delete[] buffer_;
}

void TextFile::open(const std::string& path) {
    close();
    path_ = path;
    line_ = 1;
    pos_ = len_ = 0;
    ended_ = false;
    fd_ = ::open(path.c_str(), O_RDONLY | kFileBinaryNoInherit);
    if (fd_ < 0) {
        // Windows refuses to open a folder ("Permission denied"); it is said as on Linux.
        struct stat info;
        const int error = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? EISDIR : errno;
        throw DemoFileError(path, std::strerror(error), place_);
    }
    struct stat info;
    if (fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        close();
        throw DemoFileError(path, std::strerror(EISDIR), place_);
    }
    if (!buffer_) buffer_ = new unsigned char[kBufferSize];
}

void TextFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool TextFile::fill() {
    if (ended_ || fd_ < 0) return false;
    ssize_t got;
    do {
        // A signal may interrupt the read before any byte arrives, in which case it is simply
        // repeated.
        got = ::read(fd_, buffer_, kBufferSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw DemoFileError(path_, std::strerror(errno), place_);
    pos_ = 0;
    len_ = static_cast<size_t>(got);
    // Only a read of zero bytes is the physical end; a short read just gives a smaller buffer.
    if (got == 0) ended_ = true;
    // The byte 0x1A ends the file where it stands: the buffer ends there and nothing more is read.
    if (const void* eof = std::memchr(buffer_, kEndOfFileByte, len_)) {
        len_ = static_cast<size_t>(static_cast<const unsigned char*>(eof) - buffer_);
        ended_ = true;
    }
    bufferHasCR_ = std::memchr(buffer_, '\r', len_) != nullptr;
    return len_ > 0;
}

int32_t TextFile::readAnyInteger(const char* expected) {
    int c;
    while ((c = peek()) >= 0 && c <= 0x20) {
        if (c == '\n') ++line_;
        ++pos_;
    }
    lastIntegerLine_ = line_;
    lastIntegerLength_ = 0;
    if (c < 0) return 0;

    // line_ moves on before the token is parsed, so the error needs the token's own line.
    const int tokenLine = line_;
    char* token = lastIntegerText_;
    size_t length = 0;
    // peek gives -1 at the end of the file, which also stops this loop. Bytes beyond the kept 32
    // are still consumed.
    while ((c = peek()) > 0x20) {
        if (length < kMaxTokenBytes) token[length++] = static_cast<char>(c);
        ++pos_;
    }
    // The rest of the line, whatever it holds, belongs to this value; mostly there is none.
    if (c == '\n') {
        ++pos_;
        ++line_;
    } else {
        while (peek() >= 0) {
            const unsigned char* start = buffer_ + pos_;
            const void* newline = std::memchr(start, '\n', len_ - pos_);
            if (newline) {
                pos_ += static_cast<size_t>(static_cast<const unsigned char*>(newline) - start) + 1;
                ++line_;
                break;
            }
            pos_ = len_;
        }
    }

    // Set before parsing, so lastIntegerText also shows a token that is refused. By then the whole
    // line has been consumed.
    lastIntegerLength_ = length;
    int32_t value = 0;
    if (!parseDemoInteger(token, length, value))
        throw DemoFileError(path_, tokenLine, expected, std::string_view(token, length), place_);
    return value;
}

std::string TextFile::readString() {
    std::string out;
    readString(out);
    return out;
}

// Gathers the line in parts, one for each buffer it spans; a last line without LF ends with the
// file and leaves line_ unchanged.
void TextFile::readAnyString(std::string& out) {
    out.clear();
    while (peek() >= 0) {
        const unsigned char* start = buffer_ + pos_;
        const size_t available = len_ - pos_;
        const void* newline = std::memchr(start, '\n', available);
        const size_t span = newline ? static_cast<size_t>(static_cast<const unsigned char*>(newline) - start) : available;

        // A CR is never part of a string: before LF it ends the line, elsewhere it is dropped.
        const size_t first = out.size();
        out.append(reinterpret_cast<const char*>(start), span);
        if (bufferHasCR_) {
            // Earlier parts are already free of CRs, so the search starts at this one.
            const size_t cr = out.find('\r', first);
            if (cr == std::string::npos) {
                // none in this part
            } else if (cr + 1 == out.size()) {
                // This also covers a CR LF split between two buffers, as the CR is dropped before
                // the LF is seen.
                out.pop_back();  // the usual CR LF
            } else {
                // Closes the gaps in place: "a\rb\rc" starts with kept at 1 and shrinks from 5
                // bytes to "abc".
                size_t kept = cr;
                for (size_t i = cr; i < out.size(); ++i)
                    if (out[i] != '\r') out[kept++] = out[i];
                out.resize(kept);
            }
        }
        pos_ += span;
        if (newline) {
            ++pos_;
            ++line_;
            return;
        }
    }
}
