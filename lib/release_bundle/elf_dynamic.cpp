// The ELF files a release bundles, read through the platform's header reader: a file it cannot
// read to the end is an error here, since a need left unread would be a library left behind.
#include "lib/release_bundle/release_bundle.h"

#include <fstream>
#include <iterator>

namespace {

constexpr size_t kElfHeaderSize = 64;

std::vector<uint8_t> fileBytes(const std::filesystem::path& file, size_t most = SIZE_MAX) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw BundleError(file.string() + ": cannot be opened");
    std::vector<uint8_t> bytes;
    for (std::istreambuf_iterator<char> at(in), end; at != end && bytes.size() < most; ++at)
        bytes.push_back(static_cast<uint8_t>(*at));
    return bytes;
}

bool isElf64LittleEndian(const BinaryHeader& header) {
    return header.format == BinaryHeader::Format::Elf && header.bits == 64 && !header.bigEndian;
}

// Every entry, the empty ones too: the loader takes an empty entry as the working folder.
std::vector<std::string> splitPath(const std::string& list) {
    if (list.empty()) return {};
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = list.find(':', start)) != std::string::npos; start = end + 1)
        parts.push_back(list.substr(start, end - start));
    parts.push_back(list.substr(start));
    return parts;
}

}  // namespace

bool isElfFor(const std::filesystem::path& file, uint16_t machine) {
    std::ifstream probe(file, std::ios::binary);
    if (!probe) return false;
    const BinaryHeader header = ReadBinaryHeader(fileBytes(file, kElfHeaderSize));
    return isElf64LittleEndian(header) && header.machineNumber == machine;
}

ElfDynamic readElfDynamic(const std::filesystem::path& file) {
    BinaryHeader header = ReadBinaryHeader(fileBytes(file));
    if (!isElf64LittleEndian(header)) throw BundleError(file.string() + ": expected a 64-bit little-endian ELF file");
    if (!header.problem.empty()) throw BundleError(file.string() + ": expected an ELF file read to its end, but " + header.problem);
    return {header.machineNumber,     std::move(header.soname),           std::move(header.needed),
            splitPath(header.runPath), splitPath(header.rPath), std::move(header.versionNeeds)};
}
