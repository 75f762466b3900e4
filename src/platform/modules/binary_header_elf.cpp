// ELF files: the header, the dynamic section's needed libraries, version needs and symbols.
#include <algorithm>
#include <map>

#include "platform/modules/binary_bytes.h"

namespace {
using binary_bytes::Bytes;
using binary_bytes::kMaxNames;
using binary_bytes::kMaxTableEntries;

constexpr uint32_t kLoad = 1, kDynamic = 2, kInterp = 3;  // program header types
constexpr uint32_t kDynsymSection = 11;
// Tags are compared as signed 64-bit numbers. The 32-bit format's tags are zero-extended, and the
// ones listed here stay below 0x80000000, so the same constants serve both widths.
constexpr int64_t kNeeded = 1, kHash = 4, kStrtab = 5, kSymtab = 6, kStrsz = 10, kSoname = 14, kRpath = 15,
                  kRunpath = 29;
constexpr int64_t kGnuHash = 0x6ffffef5, kVersym = 0x6ffffff0, kFlags1 = 0x6ffffffb, kVerneed = 0x6ffffffe,
                  kVerneedNum = 0x6fffffff;
constexpr uint64_t kWeakVersion = 2;  // vna_flags: VER_FLG_WEAK
constexpr uint64_t kFlags1Pie = 0x08000000;
// Every address is looked up among the loaded segments; linkers make a handful.
constexpr size_t kMaxLoads = 64;

Machine machineOf(uint16_t number) {
    switch (number) {
        case 3: return Machine::X86;
        case 62: return Machine::X86_64;
        case 40: return Machine::Arm;
        case 183: return Machine::AArch64;
        default: return Machine::Unknown;
    }
}

// The program header fields needed later. Type 0 in dynamic_ means that no dynamic segment was
// seen.
struct Segment {
    uint32_t type = 0;
    uint64_t offset = 0, address = 0, fileSize = 0;
};

// Walks from the program headers to the dynamic section, then to the names, version needs and
// symbols it points at. A step that cannot go on notes the problem and returns, leaving in the
// header what was gathered so far. The header's bits and byte order must be set before
// construction, because the field positions and number reads depend on them.
class ElfReader {
public:
    ElfReader(std::span<const uint8_t> bytes, BinaryHeader& header)
        : bytes_(bytes), file_(bytes, header.bigEndian), header_(header), wide_(header.bits == 64) {}

    void read() {
        const auto type = file_.u16(16);
        if (!type) return fail("the header is cut short");
        // Type 2 is an executable at a fixed address, 3 a shared object. Others, such as object
        // files and core dumps, stay Unknown.
        if (*type == 2) header_.kind = BinaryHeader::Kind::Program;
        else if (*type == 3) header_.kind = BinaryHeader::Kind::Library;  // until the dynamic section says PIE
        // The header's entry address, before this field, takes 8 bytes in the 64-bit format and 4
        // in the other: 24 + 8 = 32, 24 + 4 = 28. Later positions shift likewise.
        const auto phoff = word(wide_ ? 32 : 28);
        const auto phentsize = file_.u16(wide_ ? 54 : 42);
        const auto phnum = file_.u16(wide_ ? 56 : 44);
        if (!phoff || !phentsize || !phnum) return fail("the header is cut short");
        if (*phnum == 0) return;  // an object file: nothing is linked
        // Larger entries are accepted, since the loop steps by the size the file gives.
        if (*phentsize < (wide_ ? 56u : 32u)) return fail("program headers of an unexpected size");
        bool interp = false;
        for (uint64_t i = 0; i < *phnum; ++i) {
            const uint64_t at = *phoff + i * *phentsize;
            Segment s;
            const auto kind = file_.u32(at);
            // The 64-bit layout moves the flags up behind the type, so the offset starts at 8
            // rather than 4.
            const auto offset = word(at + (wide_ ? 8 : 4));
            const auto address = word(at + (wide_ ? 16 : 8));
            const auto size = word(at + (wide_ ? 32 : 16));
            if (!kind || !offset || !address || !size) return fail("the program headers lie past the end of the file");
            s = {static_cast<uint32_t>(*kind), *offset, *address, *size};
            if (s.type == kLoad && loads_.size() == kMaxLoads) return fail("more loaded segments than a linker makes");
            if (s.type == kLoad) loads_.push_back(s);
            if (s.type == kDynamic) dynamic_ = s;
            if (s.type == kInterp) interp = true;
        }
        // Waits for the end of the loop because addresses in the dynamic section are resolved
        // through loads_, which must be complete. A static program has no such section and ends
        // here without a problem.
        if (dynamic_.type == kDynamic) readDynamic(interp);
    }

private:
    // The first problem is kept; later ones do not replace it.
    void fail(std::string problem) {
        if (header_.problem.empty()) header_.problem = std::move(problem);
    }
    std::optional<uint64_t> word(uint64_t at) const { return wide_ ? file_.u64(at) : file_.u32(at); }
    // The file offset of an address in a loaded segment.
    std::optional<uint64_t> offsetOf(uint64_t address) const {
        // With a segment at address 0x1000, offset 0x400 and file size 0x200, address 0x1010 gives
        // 0x410 and 0x1200 gives nothing. Memory beyond the file size is zero-filled and has no
        // bytes in the file. The result may still lie past the file's end, so reads from it are
        // checked again.
        for (const Segment& s : loads_)
            if (address >= s.address && address - s.address < s.fileSize) return s.offset + (address - s.address);
        return std::nullopt;
    }

    // Entries come in no fixed order and the name offsets mean nothing without the string table,
    // so the values are collected first and resolved after the loop.
    void readDynamic(bool interp) {
        const uint64_t entry = wide_ ? 16 : 8;
        std::vector<uint64_t> neededNames;
        std::optional<uint64_t> strtab, strsz, symtab, hash, gnuHash, verneed, verneedNum, versym;
        std::optional<uint64_t> soname, rpath, runpath;  // offsets in the string table
        bool pie = false;
        // An entry is a tag and a value of one word each. The walk ends at tag 0, at the segment's
        // end or at the entry limit, whichever comes first.
        for (uint64_t i = 0; i < std::min(dynamic_.fileSize / entry, kMaxTableEntries); ++i) {
            const uint64_t at = dynamic_.offset + i * entry;
            const auto tag = word(at);
            const auto value = word(at + entry / 2);
            if (!tag || !value) return fail("the dynamic section lies past the end of the file");
            if (*tag == 0) break;
            switch (static_cast<int64_t>(*tag)) {
                case kNeeded: neededNames.push_back(*value); break;
                case kStrtab: strtab = value; break;
                case kStrsz: strsz = value; break;
                case kSymtab: symtab = value; break;
                case kHash: hash = value; break;
                case kGnuHash: gnuHash = value; break;
                case kVerneed: verneed = value; break;
                case kVerneedNum: verneedNum = value; break;
                case kFlags1: pie = (*value & kFlags1Pie) != 0; break;
                case kVersym: versym = value; break;
                case kSoname: soname = value; break;
                case kRpath: rpath = value; break;
                case kRunpath: runpath = value; break;
                default: break;
            }
        }
        // Position-independent programs are ET_DYN too; older linkers did not mark them.
        if (header_.kind == BinaryHeader::Kind::Library && (pie || (interp && !soname)))
            header_.kind = BinaryHeader::Kind::Program;
        const auto strings = strtab ? offsetOf(*strtab) : std::nullopt;
        if (!strings || !strsz || !file_.has(*strings, *strsz)) {
            // A dynamic section that names nothing can do without a string table, so this is a
            // problem only when something needed it.
            if (!neededNames.empty() || symtab || soname || rpath || runpath)
                fail("the dynamic string table lies outside the file");
            return;
        }
        // The has() check above makes this subspan valid. Names are then bounded by the table
        // itself: one whose terminator lies beyond it is refused even if the file goes on.
        names_ = Bytes(bytes_.subspan(static_cast<size_t>(*strings), static_cast<size_t>(*strsz)));
        for (uint64_t name : neededNames) {
            const auto text = names_.text(name);
            if (!text) return fail("a needed library's name lies outside the string table");
            header_.needed.push_back(*text);
        }
        for (auto [at, into] : {std::pair{soname, &header_.soname}, {rpath, &header_.rPath}, {runpath, &header_.runPath}}) {
            if (!at) continue;
            const auto text = names_.text(*at);
            if (!text) return fail("the library's name or run path lies outside the string table");
            *into = *text;
        }
        // Must run before readSymbols, which binds symbols through the needIndex_ and versionNeeds
        // filled here.
        if (verneed && verneedNum) readVersionNeeds(*verneed, *verneedNum);
        if (symtab) readSymbols(*symtab, hash, gnuHash, versym);
    }

    // A list of libraries, each with its own list of versions. The links are byte distances from
    // the entry that holds them, and 0 ends a list. An address outside the loaded segments leaves
    // the needs empty without a problem.
    void readVersionNeeds(uint64_t address, uint64_t count) {
        auto at = offsetOf(address);
        uint64_t walked = 0;  // entries of both levels together, however the counts multiply
        for (uint64_t i = 0; at && i < std::min(count, kMaxTableEntries); ++i) {
            const auto auxCount = file_.u16(*at + 2), library = file_.u32(*at + 4), aux = file_.u32(*at + 8),
                       next = file_.u32(*at + 12);
            if (!auxCount || !library || !aux || !next) return fail("the version needs lie past the end of the file");
            const auto libraryName = names_.text(*library);
            if (!libraryName) return fail("a version need's library name lies outside the string table");
            uint64_t item = *at + *aux;
            for (uint64_t k = 0; k < *auxCount; ++k) {
                if (++walked > kMaxTableEntries) return fail("more version needs than the file can hold");
                const auto flags = file_.u16(item + 4), index = file_.u16(item + 6);
                const auto name = file_.u32(item + 8), itemNext = file_.u32(item + 12);
                if (!flags || !index || !name || !itemNext) return fail("the version needs lie past the end of the file");
                const auto text = names_.text(*name);
                if (!text) return fail("a needed version's name lies outside the string table");
                // The size before the push is the new entry's position. Should an index come
                // twice, the later need takes it.
                needIndex_[static_cast<uint16_t>(*index)] = header_.versionNeeds.size();
                header_.versionNeeds.push_back({*libraryName, *text, (*flags & kWeakVersion) != 0, {}});
                // "GLIBC_2.34" gives "2.34", which beats "2.4" because parts compare as numbers.
                // "GLIBC_PRIVATE" has no digit there and is left out of the comparison, though it
                // stays among the needs.
                if (text->rfind("GLIBC_", 0) == 0) {
                    const std::string version = text->substr(6);
                    if (!version.empty() && (version[0] >= '0' && version[0] <= '9') &&
                        (header_.glibcVersion.empty() || CompareVersions(version, header_.glibcVersion) > 0))
                        header_.glibcVersion = version;
                }
                if (*itemNext == 0) break;
                item += *itemNext;
            }
            if (*next == 0) break;
            at = *at + *next;
        }
    }

    // How many dynamic symbols there are: the section header says, else one of the hash tables.
    std::optional<uint64_t> symbolCount(uint64_t tableOffset, std::optional<uint64_t> hash,
                                        std::optional<uint64_t> gnuHash) const {
        // The section must also start where the dynamic section puts the symbols; its type alone
        // is not enough. Section headers may be stripped or cut off, as loading does not use them,
        // and unreadable ones just lead on to the hash tables.
        const auto shoff = word(wide_ ? 40 : 32);
        const auto shentsize = file_.u16(wide_ ? 58 : 46), shnum = file_.u16(wide_ ? 60 : 48);
        if (shoff && shentsize && shnum && *shoff != 0 && *shentsize >= (wide_ ? 64u : 40u))
            for (uint64_t i = 0; i < *shnum; ++i) {
                const uint64_t at = *shoff + i * *shentsize;
                const auto type = file_.u32(at + 4);
                const auto offset = word(at + (wide_ ? 24 : 16));
                const auto size = word(at + (wide_ ? 32 : 20));
                if (type && offset && size && *type == kDynsymSection && *offset == tableOffset)
                    return *size / (wide_ ? 24 : 16);
            }
        // The second word of the older hash table is its chain count, which equals the number of
        // symbols.
        if (hash)
            if (const auto at = offsetOf(*hash)) return file_.u32(*at + 4);
        if (!gnuHash) return std::nullopt;
        // The GNU table holds the chains of symbols from `first` on; the last chain's end is the count.
        const auto at = offsetOf(*gnuHash);
        if (!at) return std::nullopt;
        const auto buckets = file_.u32(*at), first = file_.u32(*at + 4), bloomWords = file_.u32(*at + 8);
        if (!buckets || !first || !bloomWords) return std::nullopt;
        // Four 4-byte words come first, then the bloom filter in words of the file's width, then
        // the buckets. One bloom word puts them at +24 in a 64-bit file and at +20 in a 32-bit
        // one.
        const uint64_t bucketsAt = *at + 16 + *bloomWords * (wide_ ? 8 : 4);
        uint64_t last = 0;
        // A bucket holds the lowest symbol index of its chain, or 0 when empty, so the highest
        // value found starts the last chain.
        for (uint64_t b = 0; b < std::min(*buckets, kMaxTableEntries); ++b) {
            const auto index = file_.u32(bucketsAt + b * 4);
            if (!index) return std::nullopt;
            last = std::max(last, *index);
        }
        // With the buckets empty, only the symbols before `first` are known, and these are not in
        // the table.
        if (last < *first) return *first;
        const uint64_t chains = bucketsAt + *buckets * 4;
        // Chain words start at symbol `first`, and a set low bit ends a chain. With first 5 and
        // last 9, the words at +16 and +20 are read; if only the second has the bit, symbol 10 is
        // the last and the count is 11.
        for (uint64_t n = last; n - last < kMaxTableEntries; ++n) {
            const auto value = file_.u32(chains + (n - *first) * 4);
            if (!value) return std::nullopt;
            if (*value & 1) return n + 1;
        }
        return std::nullopt;
    }

    // Defined symbols are exports; undefined ones are bound to the version they need, if any.
    // Every symbol is read however many there are, each read checked against the file's end.
    void readSymbols(uint64_t address, std::optional<uint64_t> hash, std::optional<uint64_t> gnuHash,
                     std::optional<uint64_t> versymAddress) {
        const auto table = offsetOf(address);
        if (!table) return fail("the dynamic symbols lie outside the file");
        const auto count = symbolCount(*table, hash, gnuHash);
        if (!count) return fail("the number of dynamic symbols is not known");
        // Without version needs there is nothing to bind to, and undefined symbols are then passed
        // over by the export test below.
        const auto versions = versymAddress && !needIndex_.empty() ? offsetOf(*versymAddress) : std::nullopt;
        const uint64_t size = wide_ ? 24 : 16;
        // Entry 0 is the format's reserved empty symbol.
        for (uint64_t i = 1; i < *count; ++i) {
            const uint64_t at = *table + i * size;
            const auto name = file_.u32(at);
            // The two widths order the fields differently: the 64-bit one puts these bytes and the
            // section right after the name, the other after value and size.
            const auto info = file_.number(at + (wide_ ? 4 : 12), 1), other = file_.number(at + (wide_ ? 5 : 13), 1);
            const auto section = file_.u16(at + (wide_ ? 6 : 14));
            if (!name || !info || !other || !section) return fail("the dynamic symbols lie past the end of the file");
            const uint64_t binding = *info >> 4, visibility = *other & 3;
            if (*section == 0 && versions) {
                // The version table runs parallel to the symbols, two bytes for each.
                const auto version = file_.u16(*versions + i * 2);
                if (!version) return fail("the symbol versions lie past the end of the file");
                // The top bit is a hidden mark and not part of the index. An index that belongs to
                // no need, as for an unversioned symbol, adds nothing.
                const auto need = needIndex_.find(static_cast<uint16_t>(*version & 0x7fff));
                const auto text = need == needIndex_.end() ? std::nullopt : names_.text(*name);
                if (text && !text->empty()) header_.versionNeeds[need->second].symbols.push_back(*text);
                continue;
            }
            // Exports are global (1) or weak (2) symbols with default (0) or protected (3)
            // visibility; other libraries cannot bind to local, hidden or internal ones.
            if (*section == 0 || (binding != 1 && binding != 2) || (visibility != 0 && visibility != 3)) continue;
            const auto text = names_.text(*name);
            // A symbol with an unreadable or empty name is skipped without a problem, and names
            // beyond kMaxNames are dropped while undefined symbols are still collected.
            if (text && !text->empty() && header_.exports.size() < kMaxNames) header_.exports.push_back(*text);
        }
    }

    std::span<const uint8_t> bytes_;
    Bytes file_;
    // Empty until readDynamic has found the string table, so a lookup before that finds no text.
    Bytes names_{{}};
    BinaryHeader& header_;
    bool wide_;
    std::vector<Segment> loads_;
    Segment dynamic_;
    std::map<uint16_t, size_t> needIndex_;  // a version need's index (vna_other) -> versionNeeds
};
}  // namespace

void binary_bytes::readElf(std::span<const uint8_t> bytes, BinaryHeader& header) {
    header.format = BinaryHeader::Format::Elf;
    // Twenty bytes reach just past the machine number at 18, which is why its read below can be
    // dereferenced unchecked.
    if (bytes.size() < 20) {
        header.problem = "the header is cut short";
        return;
    }
    header.bits = bytes[4] == 1 ? 32 : bytes[4] == 2 ? 64 : 0;
    header.bigEndian = bytes[5] == 2;
    header.elfOsAbi = bytes[7];
    const Bytes file(bytes, header.bigEndian);
    // Read before the class and byte order are judged, so a file refused for those still reports a
    // machine. An unknown byte order is read as little-endian here.
    header.machineNumber = static_cast<uint16_t>(*file.u16(18));
    header.machine = machineOf(header.machineNumber);
    if (header.bits == 0 || (bytes[5] != 1 && bytes[5] != 2)) {
        header.problem = "an unknown ELF class or byte order";
        return;
    }
    // The reader takes its width and byte order from the header, so both are set and checked by
    // now.
    ElfReader reader(bytes, header);
    reader.read();
}
