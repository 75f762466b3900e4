// release_archive.h: a staged release folder written as one archive (libarchive): a zip for
// Windows, a gzip-compressed tar for Linux.
//
//     writeReleaseArchive({.folder = "stage/demo-win64", .output = "release/demo-win64.zip",
//                          .format = ArchiveFormat::Zip, .time = 1700000000});
//
// The folder is the archive's one top folder, under its own name. Entries come in byte order of
// their paths, all with the same time, owner 0 and no owner names, modes 0755 for folders and
// executables and 0644 otherwise, and the gzip header holds no time: the same folder gives the
// same bytes. The archive appears under its name only when complete. Throws std::runtime_error
// naming the file.
#pragma once

#include <cstdint>
#include <string>

enum class ArchiveFormat { Zip, TarGz };

struct ArchiveDesc {
    std::string folder;
    std::string output;
    ArchiveFormat format = ArchiveFormat::Zip;
    int64_t time = 0;  // every entry's modification time, seconds since 1970
};

void writeReleaseArchive(const ArchiveDesc& desc);
