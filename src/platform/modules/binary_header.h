// binary_header.h: what a library or executable file is, read from its bytes alone.
//
//     const BinaryHeader header = ReadBinaryHeader(bytes);      // the whole file, or its start
//     if (header.format == BinaryHeader::Format::Elf && header.machine != HostMachine())
//         std::cerr << "plugins/tunnel.so is " << DescribeBinary(header) << "; this player runs "
//                   << MachineName(HostMachine(), HostBits()) << " code\n";
//
// ELF (Linux) and PE (Windows) files are told apart and read for their machine, their width,
// whether they are a library or a program, and what they need of the system: the PE subsystem
// (2 GUI, 3 console), imported DLLs and exported names; ELF needed libraries (DT_NEEDED), its
// own name and run paths, the exported dynamic symbols, and the symbol versions it needs with the
// symbols bound to each (what the dynamic loader checks, and what a release's C library ceiling
// is checked against). Every offset in the
// file is checked against the bytes given, so a file cut short or made up reads as far as it goes
// and says what was missing in `problem`; nothing is trusted and nothing but the span is read.
// Reading is a pure function of the bytes: it may be handed anything.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class Machine : uint8_t { Unknown, X86, X86_64, AArch64, Arm };

// One version an ELF file needs of a library (its DT_VERNEED entries).
struct BinaryVersionNeed {
    std::string library;               // libc.so.6
    std::string version;               // GLIBC_2.34
    bool weak = false;                 // a missing weak version is no load failure
    std::vector<std::string> symbols;  // the undefined symbols bound to it, in symbol table order

    bool operator==(const BinaryVersionNeed&) const = default;
};

struct BinaryHeader {
    enum class Format : uint8_t { Neither, Elf, Pe };
    enum class Kind : uint8_t { Unknown, Library, Program };

    Format format = Format::Neither;
    Kind kind = Kind::Unknown;
    Machine machine = Machine::Unknown;
    uint16_t machineNumber = 0;  // as the file writes it (ELF e_machine, PE Machine)
    int bits = 0;                // 32 or 64; 0 when unknown
    bool bigEndian = false;      // ELF only
    uint8_t elfOsAbi = 0;        // ELF only: 0 (System V) and 3 (GNU/Linux) run on Linux
    uint16_t subsystem = 0;      // PE only: 2 GUI, 3 console; 0 when unread
    std::vector<std::string> needed;   // imported DLLs (PE), DT_NEEDED libraries (ELF), in file order
    std::vector<std::string> exports;  // exported names (PE), defined dynamic symbols (ELF)
    std::string glibcVersion;          // ELF only: the highest "GLIBC_2.34" asked for; empty: none
    std::string soname;                // ELF only: DT_SONAME
    std::string runPath, rPath;        // ELF only: DT_RUNPATH and DT_RPATH as written
    std::vector<BinaryVersionNeed> versionNeeds;  // ELF only
    // What could not be read (a table past the end, a count too large); empty when everything
    // read. The fields above hold what was read before it.
    std::string problem;
};

constexpr uint16_t kPeSubsystemGui = 2;
constexpr uint16_t kPeSubsystemConsole = 3;

BinaryHeader ReadBinaryHeader(std::span<const uint8_t> bytes);

// "x86-64", "x86", "AArch64", "ARM"; another machine by its number ("machine 0xf3").
std::string MachineName(Machine machine, uint16_t number = 0);
// Words for a file: "a 64-bit x86-64 DLL", "an AArch64 library", "a 32-bit x86 program",
// "a Windows program", "neither a library nor a program (no ELF or PE header)".
std::string DescribeBinary(const BinaryHeader& header);
// The machine and width this program was built for.
Machine HostMachine();
int HostBits();
// MachineName of this program's machine: the words in "this player runs x86-64 code".
std::string HostMachineText();
// Compares "2.34" with "2.17.1" part by part as numbers: <0, 0, >0.
int CompareVersions(std::string_view a, std::string_view b);
