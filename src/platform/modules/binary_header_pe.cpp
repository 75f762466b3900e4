// PE files: the COFF and optional headers, the import and export tables.
#include <algorithm>

#include "platform/modules/binary_bytes.h"

namespace {
using binary_bytes::Bytes;
using binary_bytes::kMaxNames;
using binary_bytes::kMaxTableEntries;

// A bit of the COFF header's flags word; when it is set the image is a library, otherwise it
// counts as a program.
constexpr uint64_t kDllFlag = 0x2000;
// Positions in the optional header's array of data directories, where each entry takes eight
// bytes: a 32-bit address, then a 32-bit size.
constexpr int kExportDirectory = 0, kImportDirectory = 1;
constexpr uint64_t kMaxSections = 96;

// Two ARM numbers share one result, and a number not listed gives Unknown; the caller keeps the
// raw number beside it.
Machine machineOf(uint16_t number) {
    switch (number) {
        case 0x14c: return Machine::X86;
        case 0x8664: return Machine::X86_64;
        case 0x1c0:
        case 0x1c4: return Machine::Arm;
        case 0xaa64: return Machine::AArch64;
        default: return Machine::Unknown;
    }
}

// One row of the section table: where the section lies in the loaded image, and where its bytes
// lie in the file. offsetOf translates between the two.
struct Section {
    uint64_t address = 0, virtualSize = 0, rawSize = 0, rawOffset = 0;
};

// Fills the header as it goes, so a file that fails halfway keeps the fields and names found
// before the failure, along with the problem.
class PeReader {
public:
    PeReader(std::span<const uint8_t> bytes, BinaryHeader& header) : file_(bytes), header_(header) {}

    void read() {
        const auto peAt = file_.u32(0x3c);
        if (!peAt) return fail("the DOS header is cut short");
        const auto signature = file_.u32(*peAt);
        if (!signature || *signature != 0x00004550) {  // "PE\0\0"
            header_.format = BinaryHeader::Format::Neither;  // a DOS program, or not one at all
            return fail("no PE header after the DOS header");
        }
        // The COFF header follows the four signature bytes and is 20 bytes long. With the PE
        // header at 0x80, it starts at 0x84 and the optional header at 0x98.
        const uint64_t coff = *peAt + 4;
        const auto machine = file_.u16(coff), sections = file_.u16(coff + 2);
        const auto optionalSize = file_.u16(coff + 16), flags = file_.u16(coff + 18);
        if (!machine || !sections || !optionalSize || !flags) return fail("the COFF header is cut short");
        header_.machineNumber = static_cast<uint16_t>(*machine);
        header_.machine = machineOf(header_.machineNumber);
        header_.kind = (*flags & kDllFlag) ? BinaryHeader::Kind::Library : BinaryHeader::Kind::Program;
        const uint64_t optional = coff + 20;
        const auto magic = file_.u16(optional);
        if (!magic || (*magic != 0x10b && *magic != 0x20b)) return fail("no optional header of a 32- or 64-bit image");
        const bool wide = *magic == 0x20b;
        header_.bits = wide ? 64 : 32;
        // This offset serves both widths: the 64-bit form drops one 32-bit field and widens the
        // image base by the same four bytes.
        const auto subsystem = file_.u16(optional + 68);
        if (!subsystem) return fail("the optional header is cut short");
        header_.subsystem = static_cast<uint16_t>(*subsystem);
        // The 64-bit form has four more fields widened before this count, hence the 16 bytes of
        // difference. A count that cannot be read becomes 0, so the image is treated as having no
        // directories.
        directoryCount_ = file_.u32(optional + (wide ? 108 : 92)).value_or(0);
        directories_ = optional + (wide ? 112 : 96);
        // Every address is looked up among the sections, and the system loads no image with more.
        if (*sections > kMaxSections) return fail("more sections than an image may have");
        // The stated size is used because the optional header varies in length with its
        // directories: 0x98 plus a size of 0xf0 puts the table at 0x188.
        const uint64_t sectionTable = optional + *optionalSize;
        for (uint64_t i = 0; i < *sections; ++i) {
            const uint64_t at = sectionTable + i * 40;
            const auto virtualSize = file_.u32(at + 8), address = file_.u32(at + 12);
            const auto rawSize = file_.u32(at + 16), rawOffset = file_.u32(at + 20);
            if (!virtualSize || !address || !rawSize || !rawOffset) return fail("the section table is cut short");
            sections_.push_back({*address, *virtualSize, *rawSize, *rawOffset});
        }
        // Both need the sections collected above to turn addresses into file offsets. A failure in
        // the imports does not keep the exports from being read.
        readImports();
        readExports();
    }

private:
    // Keeps the first problem only, so a later failure in the exports cannot hide one in the
    // imports.
    void fail(std::string problem) {
        if (header_.problem.empty()) header_.problem = std::move(problem);
    }
    // A data directory's address and size; nullopt when the image has none.
    std::optional<std::pair<uint64_t, uint64_t>> directory(int index) const {
        if (static_cast<uint64_t>(index) >= directoryCount_) return std::nullopt;
        const auto address = file_.u32(directories_ + index * 8), size = file_.u32(directories_ + index * 8 + 4);
        if (!address || !size || *address == 0) return std::nullopt;
        return std::pair{*address, *size};
    }
    // The file offset of an address in the loaded image (a relative virtual address).
    std::optional<uint64_t> offsetOf(uint64_t address) const {
        for (const Section& s : sections_) {
            const uint64_t span = std::max(s.virtualSize, s.rawSize);
            // Only the part of a section stored in the file has an offset. With address 0x1000,
            // rawSize 0x200 and rawOffset 0x400, 0x1010 gives 0x410, while 0x1200 gives nothing.
            if (address >= s.address && address - s.address < span && address - s.address < s.rawSize)
                return s.rawOffset + (address - s.address);
        }
        return std::nullopt;
    }
    std::optional<std::string> nameAt(uint64_t address) const {
        const auto at = offsetOf(address);
        return at ? file_.text(*at, 1024) : std::nullopt;
    }

    void readImports() {
        const auto table = directory(kImportDirectory);
        if (!table) return;
        const auto at = offsetOf(table->first);
        if (!at) return fail("the import table lies outside the file");
        // The table carries no count, so the limit bounds the walk when no end entry turns up; the
        // names gathered by then stay.
        for (uint64_t i = 0; i < kMaxTableEntries; ++i) {
            const uint64_t entry = *at + i * 20;
            const auto lookup = file_.u32(entry), name = file_.u32(entry + 12), thunks = file_.u32(entry + 16);
            if (!lookup || !name || !thunks) return fail("the import table lies past the end of the file");
            if (*name == 0 && *thunks == 0) return;  // the table's end
            const auto text = nameAt(*name);
            if (!text) return fail("an imported DLL's name lies outside the file");
            header_.needed.push_back(*text);
        }
    }

    void readExports() {
        const auto table = directory(kExportDirectory);
        if (!table) return;
        const auto at = offsetOf(table->first);
        if (!at) return fail("the export table lies outside the file");
        const auto count = file_.u32(*at + 24), names = file_.u32(*at + 32);
        if (!count || !names) return fail("the export table lies past the end of the file");
        // With no names the list's address may be zero, so it is not looked up; the 0 merely
        // passes the check below, and the loop does not run.
        const auto list = *count ? offsetOf(*names) : std::optional<uint64_t>(0);
        if (!list) return fail("the export names lie outside the file");
        // Names beyond the limit are left out without a problem being noted.
        for (uint64_t i = 0; i < std::min<uint64_t>(*count, kMaxNames); ++i) {
            // The list holds 32-bit image addresses, not text, so each name takes a second lookup
            // through the sections.
            const auto name = file_.u32(*list + i * 4);
            const auto text = name ? nameAt(*name) : std::nullopt;
            if (!text) return fail("an exported name lies outside the file");
            header_.exports.push_back(*text);
        }
    }

    Bytes file_;
    BinaryHeader& header_;
    uint64_t directoryCount_ = 0, directories_ = 0;
    std::vector<Section> sections_;
};
}  // namespace

void binary_bytes::readPe(std::span<const uint8_t> bytes, BinaryHeader& header) {
    // Set before reading, because read() changes it to Neither when the signature is missing.
    header.format = BinaryHeader::Format::Pe;
    PeReader(bytes, header).read();
}
