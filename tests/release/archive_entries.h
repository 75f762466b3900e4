// archive_entries.h: what a release archive holds, read back with libarchive, for the tests.
//
//     std::map<std::string, ArchiveEntry> entries = readArchive("release/demo-win64.zip");
//     entries["demo-win64/README.txt"].bytes
//     unpackArchive("release/demo-win64.zip", "unpacked");   // unpacked/demo-win64/...
#pragma once

#include <map>
#include <string>

struct ArchiveEntry {
    bool folder = false;
    int mode = 0;  // the permission bits
    long long time = 0;
    std::string bytes;
};

std::map<std::string, ArchiveEntry> readArchive(const std::string& path);
// Writes every entry under `folder`, with its permission bits.
void unpackArchive(const std::string& path, const std::string& folder);
