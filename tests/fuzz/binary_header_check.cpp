/*
 * Turns any byte string into a verdict: an empty string when every rule holds, otherwise a
 * sentence naming the first rule that broke. The header is read twice and compared, its fields are
 * checked against one another, and the same bytes then serve as two version texts for
 * CompareVersions. It keeps no state between calls.
 */
#include "tests/fuzz/binary_header_check.h"

#include <string_view>

#include "platform/modules/binary_header.h"

namespace {

// Compares field by field, so a field of BinaryHeader not listed here takes no part in the check
// of two readings.
bool same(const BinaryHeader& a, const BinaryHeader& b) {
    return a.format == b.format && a.kind == b.kind && a.machine == b.machine && a.machineNumber == b.machineNumber &&
           a.bits == b.bits && a.bigEndian == b.bigEndian && a.elfOsAbi == b.elfOsAbi && a.subsystem == b.subsystem &&
           a.needed == b.needed && a.exports == b.exports && a.glibcVersion == b.glibcVersion && a.soname == b.soname &&
           a.runPath == b.runPath && a.rPath == b.rPath && a.versionNeeds == b.versionNeeds && a.problem == b.problem;
}

// An empty text passes too, which is why the description is tested for emptiness separately.
bool oneLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

// Reduces a comparison to -1, 0 or 1, since only its direction matters: 5 one way and -1 the other
// still count as opposite.
int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

std::string CheckBinaryHeader(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const BinaryHeader header = ReadBinaryHeader(bytes);
    if (!same(header, ReadBinaryHeader(bytes))) return "the same bytes read into another header";
    if (header.format == BinaryHeader::Format::Neither &&
        (header.machine != Machine::Unknown || header.bits != 0 || !header.needed.empty() || !header.exports.empty()))
        return "neither ELF nor PE, yet a machine or what it needs";
    if (header.bits != 0 && header.bits != 32 && header.bits != 64) return "a width of " + std::to_string(header.bits);
    if (!oneLine(header.problem)) return "a problem of more than one line: " + header.problem;
    const std::string words = DescribeBinary(header);
    if (words.empty() || !oneLine(words)) return "a description that is empty or more than one line: " + words;
    if (MachineName(header.machine, header.machineNumber).empty()) return "a machine without a name";
    if (!header.glibcVersion.empty()) {
        // Index 0 exists because the version was just found not to be empty.
        if (header.glibcVersion[0] < '0' || header.glibcVersion[0] > '9') return "a GLIBC version that is no number";
        if (CompareVersions(header.glibcVersion, header.glibcVersion) != 0) return "a version unequal to itself";
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Five bytes split into two and three; with no bytes both halves are empty and must compare
    // equal.
    const std::string_view a = text.substr(0, size / 2), b = text.substr(size / 2);
    if (sign(CompareVersions(a, b)) != -sign(CompareVersions(b, a))) return "versions that compare alike either way";
    if (CompareVersions(a, a) != 0) return "a version unequal to itself";
    return "";
}
