// release_bundle.h: the libraries a Linux release carries beside its player, and the C library
// ceiling it must stay under, so that the release folder plays on a default desktop install
// (Ubuntu 22.04 and its relatives) that has none of the build machine's development libraries.
//
//     BundleDesc desc;
//     desc.executable = "build/vantor2-player";
//     desc.plugins = {"release/plugins/shader.so"};       // their needs travel too
//     desc.destination = "release/lib";                  // the player finds it through $ORIGIN/lib
//     BundleResult bundle = bundleLibraries(desc);       // throws BundleError
//     for (const VersionFinding& f : findVersionsAboveCeiling(bundle.checkedFiles(desc)))
//         std::printf("%s\n", f.text().c_str());
//
// Needs (DT_NEEDED) are resolved the way the dynamic loader resolves them on the build machine:
// the object's own run path, then the folders of /etc/ld.so.conf, then the system's folders; only
// ELF files of the requester's class and machine count. A library the desktop has is never
// copied, and its own needs are the desktop's business; every other one is copied under the name
// it is needed by, and its needs are followed in turn. Nothing here runs a program.
//
// Libraries opened by name at run time (Mesa's drivers, the libGL and libEGL that SDL opens, any
// back end a build of SDL opens rather than links) appear in no DT_NEEDED entry: they are the
// desktop's and are never looked for. The back ends Debian's SDL links (X11, Wayland, ALSA,
// PulseAudio) are on the desktop's list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modules/binary_header.h"

// Every failure: the file concerned and what was expected of it.
class BundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the dynamic loader reads of a 64-bit little-endian ELF file (through the platform's
// reader of library headers, which the module loader and the release check use too).
struct ElfDynamic {
    uint16_t machine = 0;              // e_machine
    std::string soname;
    std::vector<std::string> needed;   // DT_NEEDED, in order
    std::vector<std::string> runPath;  // DT_RUNPATH, split at ':' (an empty entry is the working folder)
    std::vector<std::string> rPath;    // DT_RPATH, split at ':'
    std::vector<BinaryVersionNeed> versionNeeds;
};

// Throws BundleError naming the file and what was expected when it is not such an ELF file or a
// table points outside it.
ElfDynamic readElfDynamic(const std::filesystem::path& file);
// Only reads the header: whether the file is a 64-bit little-endian ELF file for `machine`.
bool isElfFor(const std::filesystem::path& file, uint16_t machine);

struct BundleDesc {
    std::filesystem::path executable;               // the player
    std::vector<std::filesystem::path> plugins;     // further objects whose needs travel too
    std::filesystem::path destination;              // where the copies go; made when missing
    // Where needs are looked for after an object's own run path. Empty: the build machine's
    // folders (/etc/ld.so.conf and the system's). Tests hand in folders of their own.
    std::vector<std::filesystem::path> searchDirs;
};

struct BundledLibrary {
    std::string name;                    // the name it is needed by, and its file name in the bundle
    std::filesystem::path source;        // the file it was copied from (symbolic links followed)
    std::string neededBy;                // the file name of the first object that needs it
};

struct BundleResult {
    std::vector<BundledLibrary> copied;  // in the order they were found
    std::vector<std::string> fromDesktop;  // every desktop library something needs, sorted

    // The executable, the plug-ins and the copies: the files the ceiling applies to.
    std::vector<std::filesystem::path> checkedFiles(const BundleDesc& desc) const;
};

// Copies what must travel into desc.destination. Throws BundleError when an object cannot be
// read as an ELF file or a need is found nowhere (naming who needs it and where it was sought).
BundleResult bundleLibraries(const BundleDesc& desc);

// A library a default desktop install has, with the reason it may be relied on.
struct DesktopLibrary {
    std::string_view name;  // as DT_NEEDED names it
    std::string_view why;
};
const std::vector<DesktopLibrary>& desktopLibraries();
bool isDesktopLibrary(std::string_view name);

// The newest version of each versioned runtime library that such a desktop has.
struct VersionCeiling {
    std::string_view family;   // the version names' prefix: "GLIBC_", "GLIBCXX_", ...
    std::string_view highest;  // the highest version number it provides, "2.35"
};
const std::vector<VersionCeiling>& versionCeilings();
// Nothing when a needed version (GLIBC_2.34) is within its family's ceiling or of no family
// there; else why not ("above GLIBC_2.35").
std::optional<std::string> ceilingProblem(std::string_view version);

// One symbol version that a file needs and the desktop does not provide.
struct VersionFinding {
    std::filesystem::path file;
    std::string library;  // the library the version is needed from (libc.so.6)
    std::string version;  // GLIBC_2.36
    std::string symbol;   // a symbol bound to it; empty when only the version itself is needed
    std::string text() const;  // "<file>: needs arc4random@GLIBC_2.36 from libc.so.6, above GLIBC_2.35"
};

// Every symbol (or, with none bound, every version) needed above its family's ceiling, in the
// files' order. A C library version
// that is no number (GLIBC_PRIVATE, GLIBC_ABI_DT_RELR) is a finding too: the first ties a file
// to one build of the C library, the second came after the ceiling. Throws BundleError for a file
// that cannot be read as an ELF file.
std::vector<VersionFinding> findVersionsAboveCeiling(const std::vector<std::filesystem::path>& files);
