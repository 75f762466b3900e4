/*
 * Packs a staged folder into a zip or a gzip-compressed tar with libarchive. The paths are
 * gathered and sorted first, then each is written as a header followed by its bytes, with owner,
 * time and permission bits set here instead of copied from the disk. The work goes to a ".part"
 * file, which gets the final name by a rename after the archive has been closed. Failures travel
 * as exceptions to the public function, which removes the partial file and passes them on.
 */
#include "programs/release/release_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// archive_write_free also closes an archive still open, so an exception midway lets go of the
// output file before the caller removes it.
struct ArchiveClose {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeArchive(const ArchiveDesc& desc, const std::string& part) {
    const fs::path top(desc.folder);
    // The iterator yields only what lies inside the folder, so the folder's own entry is put in by
    // hand.
    std::vector<fs::path> entries{top};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) entries.push_back(entry.path());
    // A directory iterator promises no order. Sorted, a folder also comes before its contents,
    // because its path is the beginning of theirs: "demo", "demo/data", "demo/data/x".
    std::sort(entries.begin(), entries.end(),
              [&](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });

    std::unique_ptr<archive, ArchiveClose> out(archive_write_new());
    // libarchive's results fall from ARCHIVE_OK (0) over ARCHIVE_WARN (-20) to ARCHIVE_FATAL
    // (-30), so a warning passes and anything worse throws.
    auto check = [&](int result, const char* what) {
        if (result < ARCHIVE_WARN)
            throw std::runtime_error(std::string("cannot ") + what + " " + desc.output + ": " +
                                     (archive_error_string(out.get()) ? archive_error_string(out.get()) : "unknown error"));
    };
    if (desc.format == ArchiveFormat::Zip) {
        check(archive_write_set_format_zip(out.get()), "start");
    } else {
        check(archive_write_set_format_pax_restricted(out.get()), "start");
        check(archive_write_add_filter_gzip(out.get()), "start");
        // No time in the gzip header: the same folder gives the same bytes.
        check(archive_write_set_filter_option(out.get(), "gzip", "timestamp", nullptr), "start");
    }
    check(archive_write_open_filename(out.get(), part.c_str()), "write");

    // Names are taken relative to the parent so that the top folder's name leads: data/x in
    // stage/demo-win64 is stored as demo-win64/data/x.
    const fs::path base = top.parent_path();
    for (const fs::path& path : entries) {
        std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
        const bool folder = fs::is_directory(path);
        const fs::perms perms = fs::status(path).permissions();
        const bool executable = folder || (perms & fs::perms::owner_exec) != fs::perms::none;
        std::string name = fs::relative(path, base).generic_string();
        if (folder) name += "/";
        archive_entry_set_pathname(entry.get(), name.c_str());
        archive_entry_set_filetype(entry.get(), folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry.get(), executable ? 0755 : 0644);
        archive_entry_set_mtime(entry.get(), desc.time, 0);
        archive_entry_set_uid(entry.get(), 0);
        archive_entry_set_gid(entry.get(), 0);
        std::string bytes;
        if (!folder) bytes = readAll(path);
        // The header carries the size, so the file is read before the header is written; a folder
        // has none and gets 0.
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
        check(archive_write_header(out.get(), entry.get()), "write");
        // archive_write_data returns a byte count or a negative code, so a failure is handed to
        // check as ARCHIVE_FATAL.
        if (!bytes.empty() && archive_write_data(out.get(), bytes.data(), bytes.size()) < 0) check(ARCHIVE_FATAL, "write");
    }
    // Closing writes the end of the archive, such as the zip's central directory, and can fail
    // like any other write. The deleter could not report that, so it is checked here, before the
    // rename.
    check(archive_write_close(out.get()), "write");
}

}  // namespace

void writeReleaseArchive(const ArchiveDesc& desc) {
    // Written beside its name first, so that a failure never leaves a part under the name.
    const std::string part = desc.output + ".part";
    std::error_code error;
    try {
        writeArchive(desc, part);
    } catch (...) {
        fs::remove(part, error);
        throw;
    }
    fs::rename(part, desc.output, error);
    if (error) {
        fs::remove(part, error);
        throw std::runtime_error("cannot write " + desc.output + ": " + error.message());
    }
}
