// The reader of library and executable headers: made-up files of every kind, real ones from the
// build, and files cut short anywhere.
#include "platform/modules/binary_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/fixtures/binary_files.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

using Format = BinaryHeader::Format;
using Kind = BinaryHeader::Kind;
using Names = std::vector<std::string>;

// Hands the string's bytes to the reader as a view, without copying them. Callers pass temporaries
// and use the header afterwards, so the header has to own its names rather than point into the
// bytes.
BinaryHeader readBytes(const std::string& bytes) {
    return ReadBinaryHeader(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Each row builds a small file in memory and states all that should be read from it, including the
// sentence shown to the user. Fields left out of a craftElf or craftPe call keep that helper's
// defaults, which is why the x86-64 DLL row names no machine.
TEST(BinaryHeader, MadeUpFilesReadForWhatTheyAreAndNeed) {
    const struct {
        const char* name;
        std::string bytes;
        Format format;
        Machine machine;
        // Stays 0 when the file is neither format, as there is no header to take a width from.
        int bits;
        Kind kind;
        // Read from PE files; the ELF rows expect 0.
        uint16_t subsystem;
        Names needed, exports;
        // The highest version the file asks for, or "" when it names none. Versions are ranked by
        // number: of 2.17, 2.34 and 2.4 the answer is 2.34, because 34 is more than 4, though 2.4
        // sorts last as text.
        const char* glibc;
        const char* words;
    } cases[] = {
        {"AArch64 library", craftElf({.machine = 183, .needed = {"libGL.so.1", "libc.so.6"}, .exports = {"ExecuteDLL", "InitDLL"},
                                      .glibcVersions = {"2.17", "2.34", "2.4"}}),
         Format::Elf, Machine::AArch64, 64, Kind::Library, 0, {"libGL.so.1", "libc.so.6"}, {"ExecuteDLL", "InitDLL"}, "2.34",
         "an AArch64 library"},
        {"32-bit x86 library", craftElf({.machine = 3, .bits = 32, .exports = {"setTimeDLL"}, .glibcVersions = {"2.0"}}),
         Format::Elf, Machine::X86, 32, Kind::Library, 0, {}, {"setTimeDLL"}, "2.0", "a 32-bit x86 library"},
        {"big-endian program", craftElf({.machine = 8, .bits = 32, .bigEndian = true, .program = true, .needed = {"libc.so.6"}}),
         Format::Elf, Machine::Unknown, 32, Kind::Program, 0, {"libc.so.6"}, {}, "", "a program for machine 0x8 (32-bit)"},
        {"x86-64 DLL", craftPe({.imports = {"KERNEL32.dll", "msvcrt.dll"}, .exports = {"ExecuteDLL", "FreeDLL"}}), Format::Pe,
         Machine::X86_64, 64, Kind::Library, 2, {"KERNEL32.dll", "msvcrt.dll"}, {"ExecuteDLL", "FreeDLL"}, "",
         "a 64-bit x86-64 DLL"},
        {"x86 console program", craftPe({.machine = 0x14c, .bits = 32, .dll = false, .subsystem = 3, .imports = {"USER32.dll"}}),
         Format::Pe, Machine::X86, 32, Kind::Program, 3, {"USER32.dll"}, {}, "", "a 32-bit x86 program"},
        {"ARM64 DLL with no tables", craftPe({.machine = 0xaa64}), Format::Pe, Machine::AArch64, 64, Kind::Library, 2, {}, {}, "",
         "an AArch64 DLL"},
        {"text", "this is a text file, not a library\n", Format::Neither, Machine::Unknown, 0, Kind::Unknown, 0, {}, {}, "",
         "neither a library nor a program (no ELF or PE header)"},
        {"DOS header alone", std::string("MZ") + std::string(80, '\0'), Format::Neither, Machine::Unknown, 0, Kind::Unknown, 0,
         {}, {}, "", "neither a library nor a program (no ELF or PE header)"},
        {"empty", "", Format::Neither, Machine::Unknown, 0, Kind::Unknown, 0, {}, {}, "",
         "neither a library nor a program (no ELF or PE header)"},
    };
    for (const auto& c : cases) {
        const BinaryHeader h = readBytes(c.bytes);
        EXPECT_EQ(h.format, c.format) << c.name;
        EXPECT_EQ(h.machine, c.machine) << c.name;
        EXPECT_EQ(h.bits, c.bits) << c.name;
        EXPECT_EQ(h.kind, c.kind) << c.name;
        EXPECT_EQ(h.subsystem, c.subsystem) << c.name;
        EXPECT_EQ(h.needed, c.needed) << c.name;
        EXPECT_EQ(h.exports, c.exports) << c.name;
        EXPECT_EQ(h.glibcVersion, c.glibc) << c.name;
        EXPECT_EQ(DescribeBinary(h), c.words) << c.name;
        // For a file that is neither format the table leaves the problem text open; a recognised
        // file must be read to the end without one.
        if (c.format != Format::Neither) {
            EXPECT_EQ(h.problem, "") << c.name;
        }
    }
}

// Cut anywhere, a file reads as far as it goes: what it says is either what the whole file says
// or comes with the problem that stopped it, never made up.
void expectCutsReadSafely(const std::string& whole, size_t step) {
    // The whole file is the yardstick for every cut, so it must itself read without a problem, or
    // the comparisons below would prove nothing.
    const BinaryHeader full = readBytes(whole);
    ASSERT_EQ(full.problem, "");
    for (size_t kept = 0; kept < whole.size(); kept += step) {
        const BinaryHeader cut = readBytes(whole.substr(0, kept));
        // Too little is left to recognise the format, so the header claims nothing that could be
        // wrong.
        if (cut.format == Format::Neither) continue;
        // A cut may lose only bytes the reader does not need, in which case everything matches and
        // no problem is required. Once a single field differs, the problem must be set.
        const bool same = cut.needed == full.needed && cut.exports == full.exports && cut.glibcVersion == full.glibcVersion &&
                          cut.subsystem == full.subsystem && cut.kind == full.kind;
        EXPECT_TRUE(same || !cut.problem.empty()) << kept << " of " << whole.size() << " bytes";
        // Even with a problem reported, the names already read must be a leading part of the real
        // list: fewer are allowed, but not extra, reordered or shortened ones.
        EXPECT_LE(cut.needed.size(), full.needed.size()) << kept;
        for (size_t i = 0; i < cut.needed.size(); ++i) EXPECT_EQ(cut.needed[i], full.needed[i]) << kept;
    }
}

TEST(BinaryHeader, AFileCutShortSaysWhatWasMissing) {
    // The made-up files are small enough to cut at every byte. The 32-bit big-endian one takes the
    // reader through the other field sizes and the other byte order.
    expectCutsReadSafely(craftElf({.needed = {"libm.so.6"}, .exports = {"InitDLL"}, .glibcVersions = {"2.2.5"}}), 1);
    expectCutsReadSafely(craftElf({.bits = 32, .bigEndian = true, .needed = {"a.so"}, .exports = {"x"}}), 1);
    expectCutsReadSafely(craftPe({.imports = {"KERNEL32.dll"}, .exports = {"InitDLL"}}), 1);
    // A real library is stepped through instead of being cut at each byte. As 61 is odd, the cuts
    // still fall on every alignment within eight bytes.
    expectCutsReadSafely(readFile(builtTestPlugin("recorder.so")), 61);
    const BinaryHeader cut = readBytes(craftPe({.imports = {"KERNEL32.dll"}}).substr(0, 0x252));  // inside the DLL's name
    EXPECT_EQ(cut.problem, "an imported DLL's name lies outside the file");
}

TEST(BinaryHeader, OffsetsAndCountsFromTheFileAreNotTrusted) {
    std::string pe = craftPe({.exports = {"InitDLL"}});
    // The export directory's name count made huge, and its names' address pointed far away.
    const size_t exportAt = 0x200;  // the section's start: no imports come first
    for (const auto& [at, value] : std::vector<std::pair<size_t, uint32_t>>{{exportAt + 24, 0xffffffffu}, {exportAt + 32, 0x7ffffff0u}}) {
        std::string bad = pe;
        // PE fields are stored lowest byte first, so 0x7ffffff0 is written as f0 ff ff 7f.
        for (int i = 0; i < 4; ++i) bad[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
        const BinaryHeader h = readBytes(bad);
        EXPECT_EQ(h.format, Format::Pe);
        // The format is still recognised because the damage lies in the export directory, not in
        // the headers. The reader must report it, and since the file holds a single real name it
        // may return that one at most.
        EXPECT_NE(h.problem, "") << at;
        EXPECT_LE(h.exports.size(), 1u);
    }
    // The PE header's own offset past the end.
    std::string far = pe;
    // The four bytes read as 0x7fffffff, far beyond this file. Without a PE signature to be found
    // there, the file counts as neither format, just like a DOS header alone.
    far[0x3c] = '\xff', far[0x3d] = '\xff', far[0x3e] = '\xff', far[0x3f] = '\x7f';
    EXPECT_EQ(readBytes(far).format, Format::Neither);
}

TEST(BinaryHeader, ReadsTheLibrariesAndProgramsOfThisBuild) {
    const BinaryHeader plugin = readBytes(readFile(builtTestPlugin("recorder.so")));
    EXPECT_EQ(plugin.problem, "");
    EXPECT_EQ(plugin.kind, Kind::Library);
    // The plug-in comes from the same build as this test, so its machine and width must be those
    // of the running process.
    EXPECT_EQ(plugin.machine, HostMachine());
    EXPECT_EQ(plugin.bits, HostBits());
    for (const char* name : {"InitDLL", "AssignController", "setTimeDLL", "getBlockInfo", "ExecuteDLL", "FreeDLL"})
        EXPECT_NE(std::find(plugin.exports.begin(), plugin.exports.end(), name), plugin.exports.end()) << name;
    EXPECT_FALSE(plugin.needed.empty());
#ifdef _WIN32
    EXPECT_EQ(plugin.format, Format::Pe);
    EXPECT_EQ(plugin.glibcVersion, "");
#else
    EXPECT_EQ(plugin.format, Format::Elf);
    EXPECT_NE(std::find(plugin.needed.begin(), plugin.needed.end(), "libc.so.6"), plugin.needed.end());
    // Compared by number because text order would mislead: "2.17" sorts before "2.2.5" as text but
    // is the later version.
    EXPECT_GE(CompareVersions(plugin.glibcVersion, "2.2.5"), 0) << plugin.glibcVersion;
    // This test program itself: a position-independent program, which is ET_DYN like a library.
    const BinaryHeader self = readBytes(readFile("/proc/self/exe"));
    EXPECT_EQ(self.kind, Kind::Program);
    EXPECT_EQ(self.problem, "");
#endif
}

// Parts are compared one by one as numbers, and a missing part counts as 0: "2.0" equals "2",
// while "2.2.5" is later than "2.2".
TEST(BinaryHeader, VersionsCompareByTheirNumbers) {
    const std::tuple<const char*, const char*, int> cases[] = {
        {"2.34", "2.4", 1}, {"2.17", "2.17", 0}, {"2.2.5", "2.2", 1}, {"2.9", "2.10", -1}, {"2.0", "2", 0}, {"3", "2.99", 1},
    };
    for (const auto& [a, b, sign] : cases) {
        EXPECT_EQ(CompareVersions(a, b), sign) << a << " vs " << b;
        // Swapping the arguments must flip the sign exactly, so the result is -1, 0 or 1 and not
        // just some negative or positive number.
        EXPECT_EQ(CompareVersions(b, a), -sign) << b << " vs " << a;
    }
}

}  // namespace
