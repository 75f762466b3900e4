// elf_dynamic.h: what the dynamic loader reads of a 64-bit little-endian ELF file, for the
// bundle and the ceiling check (internal to lib/release_bundle).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ElfVersionNeed {
    std::string library;               // vn_file: libc.so.6
    std::string version;               // vna_name: GLIBC_2.34
    bool weak = false;                 // VER_FLG_WEAK: a missing version is no load failure
    std::vector<std::string> symbols;  // undefined symbols bound to it, in symbol table order
};

struct ElfDynamic {
    uint16_t machine = 0;              // e_machine
    std::string soname;
    std::vector<std::string> needed;   // DT_NEEDED, in order
    std::vector<std::string> runPath;  // DT_RUNPATH, split at ':'
    std::vector<std::string> rPath;    // DT_RPATH, split at ':'
    std::vector<ElfVersionNeed> versionNeeds;
};

// Throws BundleError naming the file and what was expected when it is not such an ELF file or a
// table points outside it.
ElfDynamic readElfDynamic(const std::filesystem::path& file);
// Only reads the header: whether the file is a 64-bit little-endian ELF file for `machine`.
bool isElfFor(const std::filesystem::path& file, uint16_t machine);
