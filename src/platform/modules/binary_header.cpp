// Which format a file is, and the words for what it is.
#include "platform/modules/binary_header.h"

#include <cstdio>

#include "platform/modules/binary_bytes.h"

// The lengths are tested before the bytes, so an empty span is fine and stays Neither. A file with
// the right magic but broken contents still gets its format, with the trouble noted in `problem`.
BinaryHeader ReadBinaryHeader(std::span<const uint8_t> bytes) {
    BinaryHeader header;
    if (bytes.size() >= 4 && bytes[0] == 0x7f && bytes[1] == 'E' && bytes[2] == 'L' && bytes[3] == 'F')
        binary_bytes::readElf(bytes, header);
    else if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z')
        binary_bytes::readPe(bytes, header);
    return header;
}

std::string MachineName(Machine machine, uint16_t number) {
    switch (machine) {
        case Machine::X86: return "x86";
        case Machine::X86_64: return "x86-64";
        case Machine::AArch64: return "AArch64";
        case Machine::Arm: return "ARM";
        case Machine::Unknown: break;
    }
    char text[24];
    std::snprintf(text, sizeof text, "machine 0x%x", number);
    return text;
}

namespace {
// "x86-64" alone could be read as either width by a newcomer; the x86 family says its width.
std::string machineWords(Machine machine, uint16_t number, int bits) {
    // Width 0 means unknown and adds nothing; AArch64 and ARM keep their bare names.
    const bool x86 = machine == Machine::X86 || machine == Machine::X86_64;
    const std::string name = MachineName(machine, number);
    return x86 && bits ? std::to_string(bits) + "-bit " + name : name;
}

// Goes by sound: "x86" and "8" begin with a vowel when spoken, so "an x86 DLL" but "a 64-bit
// x86-64 DLL".
std::string withArticle(const std::string& words) {
    const char first = words.empty() ? 'x' : words[0];
    const bool vowel = first == 'A' || first == 'E' || first == 'I' || first == 'O' || first == 'U' || first == 'a' ||
                       first == 'e' || first == 'i' || first == 'o' || first == 'u' || first == 'x' || first == '8';
    return (vowel ? "an " : "a ") + words;
}
}  // namespace

std::string DescribeBinary(const BinaryHeader& header) {
    if (header.format == BinaryHeader::Format::Neither) return "neither a library nor a program (no ELF or PE header)";
    const bool pe = header.format == BinaryHeader::Format::Pe;
    const char* what = header.kind == BinaryHeader::Kind::Library   ? (pe ? "DLL" : "library")
                       : header.kind == BinaryHeader::Kind::Program ? "program"
                                                                    : (pe ? "Windows file" : "ELF file");
    if (header.machine == Machine::Unknown && header.machineNumber == 0 && header.bits == 0)
        return withArticle(std::string(pe ? "Windows " : "ELF ") + what);
    // A 64-bit library with number 0xf3 becomes "a library for machine 0xf3 (64-bit)".
    if (header.machine == Machine::Unknown)
        return withArticle(std::string(what) + " for " + MachineName(header.machine, header.machineNumber) +
                           (header.bits ? " (" + std::to_string(header.bits) + "-bit)" : ""));
    return withArticle(machineWords(header.machine, header.machineNumber, header.bits) + " " + what);
}

// Decided when compiling: a 32-bit x86 build says X86 even on a 64-bit system.
Machine HostMachine() {
#if defined(__x86_64__) || defined(_M_X64)
    return Machine::X86_64;
#elif defined(__i386__) || defined(_M_IX86)
    return Machine::X86;
#elif defined(__aarch64__) || defined(_M_ARM64)
    return Machine::AArch64;
#elif defined(__arm__) || defined(_M_ARM)
    return Machine::Arm;
#else
    return Machine::Unknown;
#endif
}

int HostBits() { return sizeof(void*) == 8 ? 64 : 32; }

std::string HostMachineText() { return MachineName(HostMachine()); }

// Missing parts count as 0, so "2.34" equals "2.34.0". For "2.34" and "2.17.1" the first parts tie
// and 34 against 17 gives 1.
int CompareVersions(std::string_view a, std::string_view b) {
    auto part = [](std::string_view& text) {
        uint64_t value = 0;
        size_t i = 0;
        // A digit that could overflow the value is dropped while the scan goes on, so an overlong
        // number keeps its leading digits.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value < (UINT64_MAX - 9) / 10 ? value * 10 + static_cast<uint64_t>(text[i] - '0') : value;
        // Takes the separator too, whatever character it is. At least one character goes from a
        // text that is not empty, which is what ends the loop below.
        text.remove_prefix(i < text.size() ? i + 1 : i);
        return value;
    };
    while (!a.empty() || !b.empty()) {
        const uint64_t x = part(a), y = part(b);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}
