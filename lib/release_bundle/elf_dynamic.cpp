// The ELF reader: the dynamic section, the version needs and the symbols bound to them.
#include "lib/release_bundle/release_bundle.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// The file's bytes with reads that are checked against its size, so a damaged or cut file is an
// error naming the file rather than a read past the end.
class ElfBytes {
public:
    explicit ElfBytes(const std::filesystem::path& file) : file_(file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw BundleError(file.string() + ": cannot be opened");
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    template <class T>
    T at(uint64_t offset, const char* what) const {
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) fail(what);
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }

    // A NUL-terminated string at `offset` of the string table section `table`.
    std::string string(const Elf64_Shdr& table, uint64_t offset) const {
        if (offset >= table.sh_size || table.sh_offset > bytes_.size() ||
            bytes_.size() - table.sh_offset < table.sh_size)
            fail("a string inside its string table");
        const char* begin = bytes_.data() + table.sh_offset + offset;
        const size_t room = table.sh_size - offset;
        return std::string(begin, strnlen(begin, room));
    }

    [[noreturn]] void fail(const char* what) const {
        throw BundleError(file_.string() + ": expected " + what + " inside the file");
    }

    size_t size() const { return bytes_.size(); }

private:
    std::filesystem::path file_;
    std::string bytes_;
};

bool isElf64LittleEndian(const unsigned char* ident) {
    return std::memcmp(ident, ELFMAG, SELFMAG) == 0 && ident[EI_CLASS] == ELFCLASS64 &&
           ident[EI_DATA] == ELFDATA2LSB;
}

// Every entry, the empty ones too: the loader takes an empty entry as the working folder.
std::vector<std::string> splitPath(const std::string& list) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = list.find(':', start)) != std::string::npos; start = end + 1)
        parts.push_back(list.substr(start, end - start));
    parts.push_back(list.substr(start));
    return parts;
}

}  // namespace

bool isElfFor(const std::filesystem::path& file, uint16_t machine) {
    std::ifstream in(file, std::ios::binary);
    Elf64_Ehdr header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    return isElf64LittleEndian(header.e_ident) && header.e_machine == machine;
}

ElfDynamic readElfDynamic(const std::filesystem::path& file) {
    const ElfBytes elf(file);
    const auto header = elf.at<Elf64_Ehdr>(0, "an ELF header");
    if (!isElf64LittleEndian(header.e_ident))
        throw BundleError(file.string() + ": expected a 64-bit little-endian ELF file");
    if (header.e_shentsize != sizeof(Elf64_Shdr)) elf.fail("section headers of the 64-bit size");

    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (size_t i = 0; i < sections.size(); ++i)
        sections[i] = elf.at<Elf64_Shdr>(header.e_shoff + i * sizeof(Elf64_Shdr), "a section header");
    auto linked = [&](const Elf64_Shdr& section) -> const Elf64_Shdr& {
        if (section.sh_link >= sections.size()) elf.fail("a linked string table");
        return sections[section.sh_link];
    };

    ElfDynamic result;
    result.machine = header.e_machine;
    const Elf64_Shdr* dynsym = nullptr;
    const Elf64_Shdr* versym = nullptr;
    const Elf64_Shdr* verneed = nullptr;
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type == SHT_DYNSYM) dynsym = &section;
        if (section.sh_type == SHT_GNU_versym) versym = &section;
        if (section.sh_type == SHT_GNU_verneed) verneed = &section;
        if (section.sh_type != SHT_DYNAMIC) continue;
        const Elf64_Shdr& strings = linked(section);
        for (uint64_t offset = 0; offset + sizeof(Elf64_Dyn) <= section.sh_size; offset += sizeof(Elf64_Dyn)) {
            const auto entry = elf.at<Elf64_Dyn>(section.sh_offset + offset, "a dynamic entry");
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag == DT_NEEDED) result.needed.push_back(elf.string(strings, entry.d_un.d_val));
            if (entry.d_tag == DT_SONAME) result.soname = elf.string(strings, entry.d_un.d_val);
            if (entry.d_tag == DT_RUNPATH) result.runPath = splitPath(elf.string(strings, entry.d_un.d_val));
            if (entry.d_tag == DT_RPATH) result.rPath = splitPath(elf.string(strings, entry.d_un.d_val));
        }
    }
    if (!verneed) return result;

    // The version needs, keyed by the index that the symbol version table refers to them with.
    std::map<uint16_t, size_t> needByIndex;
    const Elf64_Shdr& needStrings = linked(*verneed);
    uint64_t needAt = verneed->sh_offset;
    for (uint64_t n = 0; n < verneed->sh_info; ++n) {
        const auto need = elf.at<Elf64_Verneed>(needAt, "a version need");
        const std::string library = elf.string(needStrings, need.vn_file);
        uint64_t auxAt = needAt + need.vn_aux;
        for (uint16_t a = 0; a < need.vn_cnt; ++a) {
            const auto aux = elf.at<Elf64_Vernaux>(auxAt, "a version need's entry");
            needByIndex[aux.vna_other] = result.versionNeeds.size();
            result.versionNeeds.push_back({library, elf.string(needStrings, aux.vna_name),
                                           (aux.vna_flags & VER_FLG_WEAK) != 0, {}});
            if (aux.vna_next == 0) break;
            auxAt += aux.vna_next;
        }
        if (need.vn_next == 0) break;
        needAt += need.vn_next;
    }

    if (!dynsym || !versym) return result;
    const Elf64_Shdr& symbolNames = linked(*dynsym);
    const uint64_t count = dynsym->sh_size / sizeof(Elf64_Sym);
    for (uint64_t i = 1; i < count; ++i) {
        const auto symbol = elf.at<Elf64_Sym>(dynsym->sh_offset + i * sizeof(Elf64_Sym), "a dynamic symbol");
        if (symbol.st_shndx != SHN_UNDEF) continue;
        const auto index = static_cast<uint16_t>(
            elf.at<uint16_t>(versym->sh_offset + i * sizeof(uint16_t), "a symbol version") & 0x7fff);
        const auto need = needByIndex.find(index);
        if (need != needByIndex.end())
            result.versionNeeds[need->second].symbols.push_back(elf.string(symbolNames, symbol.st_name));
    }
    return result;
}
