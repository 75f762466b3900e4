/*
 * Reads a zip or a gzipped tar whole into memory, as a map from entry path to contents and
 * metadata, and writes such a map out as files. Unpacking goes through the same reading, so an
 * archive that cannot be opened throws before anything is written.
 */
#include "tests/release/archive_entries.h"

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

std::map<std::string, ArchiveEntry> readArchive(const std::string& path) {
    archive* in = archive_read_new();
    archive_read_support_format_zip(in);
    archive_read_support_format_tar(in);
    archive_read_support_filter_gzip(in);
    if (archive_read_open_filename(in, path.c_str(), 1 << 16) != ARCHIVE_OK) {
        // Copied before the free, which releases the text libarchive points to.
        const std::string error = archive_error_string(in);
        archive_read_free(in);
        throw std::runtime_error("cannot read " + path + ": " + error);
    }
    std::map<std::string, ArchiveEntry> entries;
    archive_entry* entry = nullptr;
    while (archive_read_next_header(in, &entry) == ARCHIVE_OK) {
        ArchiveEntry& read = entries[archive_entry_pathname(entry)];
        read.folder = archive_entry_filetype(entry) == AE_IFDIR;
        read.mode = archive_entry_perm(entry);
        read.time = archive_entry_mtime(entry);
        char buffer[65536];
        la_ssize_t got;
        while ((got = archive_read_data(in, buffer, sizeof buffer)) > 0) read.bytes.append(buffer, static_cast<size_t>(got));
    }
    archive_read_free(in);
    return entries;
}

void unpackArchive(const std::string& path, const std::string& folder) {
    for (const auto& [name, entry] : readArchive(path)) {
        const fs::path to = fs::path(folder) / name;
        if (entry.folder) {
            fs::create_directories(to);
            continue;
        }
        // A file's folder may have no entry of its own.
        fs::create_directories(to.parent_path());
        std::ofstream(to, std::ios::binary) << entry.bytes;
        // Set last, once the temporary stream has closed the file: a read-only mode set earlier
        // would stop the writing.
        fs::permissions(to, fs::perms(entry.mode));
    }
}
