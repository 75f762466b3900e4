/*
 * Unpacks one entry of an in-memory zip archive into a string. UnzipModule opens the bytes with
 * libzip, has chooseEntry pick an index by recorded size and name, then reads that entry to its
 * full size. A failed step returns an empty string, never a partial module.
 */
#include "platform/audio/zip_module.h"

#include <memory>

#include <zip.h>

namespace {

constexpr zip_uint64_t kMaxModuleSize = 256u << 20;

bool endsWithXm(const char* name) {
    std::string s(name);
    // Setting bit 0x20 lowers an ASCII letter: 'X' (0x58) becomes 'x' (0x78).
    return s.size() >= 3 && s[s.size() - 3] == '.' && (s[s.size() - 2] | 0x20) == 'x' &&
           (s[s.size() - 1] | 0x20) == 'm';
}

// The index of the entry to play, or -1.
zip_int64_t chooseEntry(zip_t* archive) {
    zip_int64_t chosen = -1;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, i, 0, &st) != 0) continue;
        // This also bounds the buffer UnzipModule allocates from the same size field.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size == 0 || st.size > kMaxModuleSize) continue;
        if (!(st.valid & ZIP_STAT_NAME) || !st.name || st.name[0] == '\0') continue;
        if (st.name[std::char_traits<char>::length(st.name) - 1] == '/') continue;  // a folder
        if (endsWithXm(st.name)) return i;
        // The scan goes on, since a later .xm entry still wins.
        if (chosen < 0) chosen = i;
    }
    return chosen;
}

}  // namespace

bool IsZipArchive(const std::string& bytes) {
    return bytes.size() >= 4 && bytes.compare(0, 2, "PK") == 0 &&
           ((bytes[2] == 3 && bytes[3] == 4) || (bytes[2] == 5 && bytes[3] == 6));
}

std::string UnzipModule(const std::string& archiveBytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 keeps ownership here: libzip reads archiveBytes in place, without a copy.
    zip_source_t* source = zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &error);
    if (!source) return {};
    zip_t* opened = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!opened) {
        // Only a successful open takes over the source.
        zip_source_free(source);
        return {};
    }
    std::unique_ptr<zip_t, void (*)(zip_t*)> archive(opened, zip_discard);

    zip_int64_t index = chooseEntry(archive.get());
    zip_stat_t st;
    if (index < 0 || zip_stat_index(archive.get(), index, 0, &st) != 0) return {};
    // Declared after archive, so it is closed first.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive.get(), index, 0), zip_fclose);
    if (!file) return {};
    std::string module(st.size, '\0');
    zip_uint64_t done = 0;
    while (done < st.size) {
        zip_int64_t got = zip_fread(file.get(), module.data() + done, st.size - done);
        if (got <= 0) return {};  // damaged data or a failed checksum
        done += static_cast<zip_uint64_t>(got);
    }
    return module;
}
