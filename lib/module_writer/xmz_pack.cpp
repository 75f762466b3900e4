// Packs one file into a zip archive in memory, with libzip.
#include <stdexcept>

#include <zip.h>

#include "lib/module_writer/module_writer.h"

namespace {

struct ZipError : std::runtime_error {
    explicit ZipError(const char* what) : std::runtime_error(std::string("zip: ") + what) {}
};

}  // namespace

std::string PackXmz(const std::string& xm, const std::string& nameInArchive) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) throw ZipError("cannot create a buffer");
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        // A failed open leaves the source with the caller, so it is freed here.
        zip_source_free(buffer);
        throw ZipError("cannot open the archive");
    }
    // Closing or discarding the archive drops its own reference; this extra one keeps the buffer
    // alive, and each path below must release it once.
    zip_source_keep(buffer);  // read back after the archive is closed

    // The final 0 leaves the bytes owned by xm; libzip reads them during zip_close, so xm must
    // live until then.
    zip_source_t* file = zip_source_buffer(archive, xm.data(), xm.size(), 0);
    if (!file || zip_file_add(archive, nameInArchive.c_str(), file, ZIP_FL_OVERWRITE) < 0) {
        // The archive takes over the source only when the add succeeds.
        if (file) zip_source_free(file);
        zip_discard(archive);
        zip_source_free(buffer);
        throw ZipError("cannot add the file");
    }
    if (zip_close(archive) < 0) {
        // A failed close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        zip_source_free(buffer);
        throw ZipError("cannot write the archive");
    }

    std::string out;
    zip_stat_t st;
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        out.resize(st.size);
        zip_int64_t got = zip_source_read(buffer, out.data(), st.size);
        zip_source_close(buffer);
        // A short read joins the other failures as an empty string, which no finished archive can
        // be.
        if (got != static_cast<zip_int64_t>(st.size)) out.clear();
    }
    zip_source_free(buffer);
    if (out.empty()) throw ZipError("cannot read the archive back");
    return out;
}
