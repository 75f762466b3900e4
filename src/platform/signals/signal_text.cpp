/*
 * Builds a report piece by piece in buffer_ and sends it to a file descriptor with plain write
 * calls. The appending methods all end in put and return the object, so calls chain. Writing
 * leaves the text as it was, so a keeper can be given the same text afterwards.
 */
#include "platform/signals/fatal_signal.h"

#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

// SignalText: nothing here allocates or calls anything a signal handler may not.

SignalText& SignalText::line() {
    // The break goes before a line, not after it; write supplies the last one.
    if (size_ > 0) put('\n');
    add(program_);
    return add(": ");
}

SignalText& SignalText::add(const char* text) { return text ? add(text, std::strlen(text)) : *this; }

SignalText& SignalText::add(const char* text, size_t size) {
    for (size_t i = 0; i < size; ++i) put(text[i]);
    return *this;
}

SignalText& SignalText::number(int64_t value) {
    char digits[24];
    int n = 0;
    // Works on the magnitude as unsigned, so that the most negative value prints too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // Digits come out lowest first, 305 as 5, 0, 3, and are put in reverse; zero still gives one.
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) put('-');
    while (n > 0) put(digits[--n]);
    return *this;
}

SignalText& SignalText::hex(uintptr_t value) {
    static const char kDigits[] = "0123456789abcdef";
    // Two digits per byte fit the largest value.
    char digits[2 * sizeof value];
    int n = 0;
    do {
        digits[n++] = kDigits[value & 15];
        value >>= 4;
    } while (value > 0);
    add("0x");
    while (n > 0) put(digits[--n]);
    return *this;
}

// Byte 0x0A prints as \x0A; limit counts source bytes, not printed characters, and null text gives
// ''.
SignalText& SignalText::quoted(const char* text, size_t size, size_t limit) {
    static const char kDigits[] = "0123456789ABCDEF";
    put('\'');
    for (size_t i = 0; text && i < size && i < limit; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            put(static_cast<char>(byte));
        } else {
            add("\\x");
            put(kDigits[byte >> 4]);
            put(kDigits[byte & 15]);
        }
    }
    if (text && size > limit) add("...");
    put('\'');
    return *this;
}

void SignalText::write(int fd) const {
    const char end = '\n';
    for (size_t done = 0; done < size_;) {
        const ssize_t n = ::write(fd, buffer_ + done, size_ - done);
        // A short write resumes where it stopped; an error gives up, without the final newline.
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
    if (size_ > 0) (void)!::write(fd, &end, 1);
}
